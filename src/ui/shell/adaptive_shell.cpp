#include "ui/shell/adaptive_shell.h"

#include "ui/kit/overlay.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/style/app_style.h"
#include "ui/style/layout_scale.h"
#include "ui/style/theme_colors.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr int kRailWidth = 56;
constexpr int kRailIconSize = 22;
constexpr int kBarIconSize = 24;
constexpr int kBarHeight = 64;

} // namespace

AdaptiveShell::AdaptiveShell(QWidget* parent)
    : QWidget(parent),
      m_rail(new QWidget(this)),
      m_railLayout(new QVBoxLayout(m_rail)),
      m_divider(new QFrame(this)),
      m_pageHost(new QWidget(this)),
      m_pageLayout(new QVBoxLayout(m_pageHost)),
      m_bottomBar(new QWidget(this)),
      m_bottomLayout(new QHBoxLayout(m_bottomBar))
{
    m_rail->setObjectName(u"navigationRail"_s);
    m_rail->setAttribute(Qt::WA_StyledBackground);
    m_rail->setFixedWidth(kRailWidth);
    m_railLayout->setContentsMargins(6, 12, 6, 12);
    m_railLayout->setSpacing(8);

    m_divider->setObjectName(u"verticalDivider"_s);
    m_divider->setFixedWidth(1);

    m_pageLayout->setContentsMargins(0, 0, 0, 0);

    m_bottomBar->setObjectName(u"bottomNavigationBar"_s);
    m_bottomBar->setAttribute(Qt::WA_StyledBackground);
    m_bottomBar->setFixedHeight(kBarHeight);
    m_bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_bottomLayout->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_rail);
    row->addWidget(m_divider);
    row->addWidget(m_pageHost, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row, 1);
    column->addWidget(m_bottomBar);

    updateLayoutForWidth();
}

void AdaptiveShell::setDestinations(QList<NavigationDestinationData> destinations)
{
    m_destinations = std::move(destinations);
    rebuildButtons();
}

void AdaptiveShell::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    syncChecked();
}

void AdaptiveShell::setOnDestinationSelected(SelectionCallback callback)
{
    m_onSelected = std::move(callback);
}

void AdaptiveShell::setPage(QWidget* page)
{
    if (page == m_page)
        return;
    if (m_page) {
        m_pageLayout->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    if (m_page) {
        Overlay::closeWith(*m_page); // a sheet of the page that goes never lies over the next one
        m_pageLayout->addWidget(m_page);
        m_page->show();
    }
}

void AdaptiveShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateLayoutForWidth();
}

void AdaptiveShell::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshIcons();
}

void AdaptiveShell::updateLayoutForWidth()
{
    m_railShown = LayoutScale(width()).isWide();
    m_rail->setVisible(m_railShown);
    m_divider->setVisible(m_railShown);
    m_bottomBar->setVisible(!m_railShown);
}

QToolButton* AdaptiveShell::makeButton(int index, bool rail)
{
    auto* button = new QToolButton;
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    if (rail) {
        button->setFixedSize(44, 40);
        button->setIconSize(QSize(kRailIconSize, kRailIconSize));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        button->setIconSize(QSize(kBarIconSize, kBarIconSize));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    connect(button, &QToolButton::clicked, this, [this, index] {
        if (m_onSelected)
            m_onSelected(index);
        syncChecked(); // the owner may have kept the old selection
    });
    return button;
}

void AdaptiveShell::rebuildButtons()
{
    // The buttons may be rebuilt from inside a button's own click (a language change): delete them later.
    for (QToolButton* button : m_railButtons + m_bottomButtons) {
        button->hide();
        button->setParent(nullptr);
        button->deleteLater();
    }
    m_railButtons.clear();
    m_bottomButtons.clear();
    while (m_railLayout->count() > 0)
        delete m_railLayout->takeAt(0);

    for (int i = 0; i < m_destinations.size(); ++i) {
        QToolButton* railButton = makeButton(i, true);
        railButton->setObjectName(u"railDestination%1"_s.arg(i));
        railButton->setToolTip(plainTooltip(m_destinations[i].label));
        railButton->setAccessibleName(m_destinations[i].label);
        m_railLayout->addWidget(railButton, 0, Qt::AlignHCenter);
        m_railButtons.append(railButton);

        QToolButton* barButton = makeButton(i, false);
        barButton->setObjectName(u"barDestination%1"_s.arg(i));
        barButton->setText(m_destinations[i].label);
        m_bottomLayout->addWidget(barButton, 1);
        m_bottomButtons.append(barButton);
    }
    m_railLayout->addStretch(1);
    refreshIcons();
    syncChecked();
}

void AdaptiveShell::refreshIcons()
{
    const ThemeColors& colors = ThemeColors::of(AppStyle::isDark(*this));
    const qreal dpr = devicePixelRatioF();
    for (int i = 0; i < m_destinations.size(); ++i) {
        const NavigationDestinationData& d = m_destinations[i];
        m_railButtons[i]->setIcon(
            makeToggleIcon(d.icon, colors.onSurfaceVariant, d.selectedIcon, colors.primary, kRailIconSize, dpr));
        m_bottomButtons[i]->setIcon(
            makeToggleIcon(d.icon, colors.onSurfaceVariant, d.selectedIcon, colors.primary, kBarIconSize, dpr));
    }
}

void AdaptiveShell::syncChecked()
{
    for (int i = 0; i < m_railButtons.size(); ++i) {
        m_railButtons[i]->setChecked(i == m_selectedIndex);
        m_bottomButtons[i]->setChecked(i == m_selectedIndex);
    }
}

} // namespace orvane
