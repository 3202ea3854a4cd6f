#include "ui/pages/insights/insights_page.h"

#include "core/clock.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/centred_column.h"
#include "ui/kit/divider.h"
#include "ui/kit/page_state_view.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/deferred_relook.h"
#include "ui/pages/insights/day_insights_view.h"
#include "ui/pages/insights/insights_state.h"
#include "ui/pages/insights/insights_texts.h"
#include "ui/pages/insights/insights_widgets.h"
#include "ui/pages/insights/period_insights_view.h"
#include "ui/style/layout_scale.h"
#include "ui/style/theme_roles.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/kit/centred_message.h"
#include "ui/style/typography.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {
namespace {

using namespace insightstext;

} // namespace

InsightsPage::InsightsPage(InsightsContext context, QWidget* parent)
    : QWidget(parent),
      m_state(std::make_unique<InsightsState>(context.store, context.clock, context.bus,
                                              std::move(context.categoryColors))),
      m_picker(context.picker), m_reportsView(std::move(context.reportsView)),
      m_layout(new QVBoxLayout(this)), m_tabs(new QStackedWidget(this)), m_overview(new QWidget(m_tabs)),
      m_overviewLayout(new QVBoxLayout(m_overview))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_overviewLayout->setContentsMargins(0, 0, 0, 0);
    m_tabs->addWidget(m_overview);
    m_tabs->addWidget(reportsTab());
    buildHeader();
    m_layout->addWidget(m_header);
    m_layout->addWidget(m_tabs, 1);
    connect(m_state.get(), &ProviderBase::changed, this, &InsightsPage::render);
    new DeferredRelook(*this, [this] { relook(); });
    m_state->invalidate();
    render();
}

InsightsPage::~InsightsPage() = default;

int InsightsPage::currentTab() const
{
    return m_tabs->currentIndex();
}

void InsightsPage::setCurrentTab(int index)
{
    m_tabs->setCurrentIndex(index);
    renderHeader();
}

void InsightsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (LayoutScale(width()).isBeyondMedium() != m_desktopHeader)
        renderHeader();
}

// A theme or language switch: the header and the reports tab are made anew once the switch has reached every
// widget (the old tab may only go then); the day and period views follow by themselves.
void InsightsPage::relook()
{
    if (!m_reportsView) { // a given reports view relabels and repaints itself, keeping a generation under way
        const int tab = m_tabs->currentIndex();
        QWidget* old = m_tabs->widget(1);
        m_tabs->removeWidget(old);
        old->hide();
        old->deleteLater();
        m_tabs->insertWidget(1, reportsTab());
        m_tabs->setCurrentIndex(tab);
    }
    renderHeader();
    if (m_overviewContent != m_dayView && m_overviewContent != m_periodView)
        renderOverview();
}

void InsightsPage::render()
{
    renderHeader();
    renderOverview();
}

QWidget* InsightsPage::tabBar()
{
    auto* bar = new QWidget(m_header);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(bar);
    for (int i = 0; i < 2; ++i) {
        auto* tab = new QToolButton(bar);
        tab->setObjectName(u"insightsTab"_s);
        tab->setCheckable(true);
        tab->setCursor(Qt::PointingHandCursor);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(tab, i);
        row->addWidget(tab);
        m_tabButtons.append(tab);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        QMetaObject::invokeMethod(this, [this, id] { setCurrentTab(id); }, Qt::QueuedConnection);
    });
    return bar;
}

QWidget* InsightsPage::reportsTab()
{
    if (m_reportsView)
        return m_reportsView();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->addStretch();
    auto* icon = new QLabel(box);
    icon->setPixmap(renderIconPixmap(IconName::AutoAwesome, AppStyle::colors(*this).onSurfaceVariant, 40));
    column->addWidget(icon, 0, Qt::AlignCenter);
    column->addWidget(centredMessage(t(kNoReports), ColorRole::TextMuted, box));
    column->addStretch();
    return box;
}

// The header's pieces, made once; renderHeader lays them out for the width and fills them.
void InsightsPage::buildHeader()
{
    m_header = new QWidget(this);
    m_header->setObjectName(u"insightsHeader"_s);
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_title = new QLabel(m_header);
    setTextStyle(*m_title, TextStyle::Heading);
    m_title->setMinimumWidth(0);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // gives way first on narrow windows
    m_scope = insightsui::scopeSelector(InsightsScope::Day, [this](InsightsScope s) {
        QMetaObject::invokeMethod(this, [this, s] { m_state->switchScope(s); }, Qt::QueuedConnection);
    }, m_header);
    m_scopeGap = new QWidget(m_header);
    m_scopeGap->setFixedHeight(32);
    m_navigator = new insightsui::DateNavigator(m_picker, m_header);
    connect(m_navigator, &insightsui::DateNavigator::previous, this, [this] { m_state->navigateDate(-1); });
    connect(m_navigator, &insightsui::DateNavigator::next, this, [this] { m_state->navigateDate(1); });
    connect(m_navigator, &insightsui::DateNavigator::datePicked, this,
            [this](const QDate& day) { m_state->jumpToDate(day.startOfDay()); });
    m_tabBar = tabBar();
    m_idle = new QToolButton(m_header);
    m_idle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_idle->setAutoRaise(true);
    m_idle->setCursor(Qt::PointingHandCursor);
    m_idle->setObjectName(u"idleToggle"_s);
    setTone(*m_idle, ColorRole::TextMuted);
    connect(m_idle, &QToolButton::clicked, this, [this] {
        QMetaObject::invokeMethod(this, [this] { m_state->toggleIdleDisplay(); }, Qt::QueuedConnection);
    });
    m_deviceChoice = new QComboBox(m_header);
    m_deviceChoice->setFixedHeight(28);
    m_deviceChoice->setMaximumWidth(160);
    m_deviceChoice->setObjectName(u"insightsDeviceChoice"_s);
    setTextStyle(*m_deviceChoice, TextStyle::CaptionStrong);
    connect(m_deviceChoice, &QComboBox::activated, this, [this](int index) {
        const QString device = m_deviceChoice->itemData(index).toString();
        QMetaObject::invokeMethod(this, [this, device] { m_state->selectDevice(device); }, Qt::QueuedConnection);
    });
    m_divider = themeDivider(m_header);
}

// One bar from 600 pixels of width on; below, the scope, the date with the device choice and the tabs in rows.
void InsightsPage::arrangeHeader()
{
    delete m_header->layout(); // the pieces stay: they belong to the header
    if (m_desktopHeader) {
        m_header->setFixedHeight(50);
        auto* row = new QHBoxLayout(m_header);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(8);
        row->addWidget(m_title, 1);
        row->addWidget(m_scope);
        row->addWidget(m_navigator);
        row->addStretch();
        m_tabBar->setMaximumWidth(300);
        m_tabBar->setMinimumWidth(150);
        m_tabBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row->addWidget(m_tabBar);
        row->addStretch();
        row->addWidget(m_idle);
        row->addWidget(m_deviceChoice);
        return;
    }
    m_header->setMinimumHeight(0);
    m_header->setMaximumHeight(QWIDGETSIZE_MAX);
    m_tabBar->setMaximumWidth(QWIDGETSIZE_MAX);
    m_tabBar->setMinimumWidth(0);
    auto* column = new QVBoxLayout(m_header);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(6);
    column->addWidget(m_scope);
    column->addWidget(m_scopeGap);
    auto* row = new QHBoxLayout;
    row->addWidget(m_navigator);
    row->addStretch();
    row->addWidget(m_deviceChoice);
    column->addLayout(row);
    column->addWidget(m_tabBar);
    column->addWidget(m_divider);
}

void InsightsPage::renderHeader()
{
    const bool desktop = LayoutScale(width()).isBeyondMedium();
    if (desktop != m_desktopHeader || !m_header->layout()) {
        m_desktopHeader = desktop;
        arrangeHeader();
    }
    // The scope, date and device places follow the shown result; an error shows none, so they stay empty.
    const AsyncState<InsightsData>& state = m_state->state();
    const InsightsData* value = state.hasError() || !state.value() ? nullptr : &*state.value();
    const ThemeColors& c = AppStyle::colors(*this);

    m_title->setText(t(kInsights));
    m_title->setMaximumWidth(QWIDGETSIZE_MAX);
    m_title->setMaximumWidth(m_title->sizeHint().width());
    m_title->setVisible(m_desktopHeader);
    m_scope->setVisible(value);
    m_scopeGap->setVisible(!m_desktopHeader && !value);
    m_navigator->setVisible(value);
    if (value) {
        m_scope->setLabels({t(kDay), t(kWeek), t(kMonth), t(kYear)});
        m_scope->setCurrentIndex(static_cast<int>(value->scope));
        m_navigator->setPeriod(value->scope, value->selectedDate, value->range, m_state->clock().now());
    }

    const bool dayResult = value && value->scope == InsightsScope::Day && value->activity;
    m_deviceChoice->setVisible(dayResult);
    if (dayResult) {
        m_deviceChoice->setAccessibleName(t(kDevice));
        m_deviceChoice->clear();
        m_deviceChoice->addItem(t(kAll).toUpper(), InsightsSelection::kAllDevices);
        for (const DeviceBlocks& device : value->activity->deviceBlocks) {
            if (device.key != InsightsSelection::kAllDevices && m_deviceChoice->findData(device.key) < 0)
                m_deviceChoice->addItem(device.key.toUpper(), device.key);
        }
        m_deviceChoice->setCurrentIndex(m_deviceChoice->findData(value->activity->selectedDevice));
    }
    const bool idle = m_desktopHeader && dayResult && value->activity->idleSeconds != 0;
    m_idle->setVisible(idle);
    if (idle) {
        const bool showing = value->activity->showIdle;
        m_idle->setText(t(showing ? kHideIdle : kShowIdle));
        m_idle->setAccessibleName(m_idle->text());
        m_idle->setIcon(QIcon(insightsui::glyph(showing ? insightsui::Glyph::EyeOff : insightsui::Glyph::Eye,
                                                c.onSurfaceVariant, 16)));
    }

    const Bi labels[] = {kOverview, kAiReports};
    for (int i = 0; i < m_tabButtons.size(); ++i) {
        QToolButton* tab = m_tabButtons[i];
        tab->setText(t(labels[i]));
        tab->setAccessibleName(tab->text());
        tab->setChecked(m_tabs->currentIndex() == i);
        tab->setMinimumWidth(tab->fontMetrics().horizontalAdvance(tab->text()) + 32);
    }
    m_divider->setVisible(!m_desktopHeader);
}

void InsightsPage::renderOverview()
{
    const AsyncState<InsightsData>& s = m_state->state();
    const std::optional<InsightsData>& value = s.value();
    QWidget* next = nullptr;
    if (s.hasError()) {
        auto* box = new PageStateView;
        box->errorIcon()->setPixmap(renderIconPixmap(IconName::Error, themeColor(ColorRole::Neutral500), 48));
        setTone(*box->errorText(), ColorRole::TextPrimary);
        QPushButton* retry = box->retryButton();
        retry->setIcon(QIcon(renderIconPixmap(IconName::Refresh, themeColor(ColorRole::Accent), 18)));
        retry->setObjectName(u"retryButton"_s);
        retry->setProperty("buttonStyle", u"retryOutlined"_s);
        connect(box, &PageStateView::retryRequested, this, [this] {
            QMetaObject::invokeMethod(this, [this] { m_state->invalidate(); }, Qt::QueuedConnection);
        });
        box->showError(t(kFailedToLoad));
        next = box;
    } else if (value && value->scope == InsightsScope::Day && value->activity) {
        if (!m_dayView)
            m_dayView = new DayInsightsView(*m_state, m_overview);
        m_dayView->setActivity(*value->activity);
        next = m_dayView;
    } else if (value && value->periodStats) {
        if (!m_periodView)
            m_periodView = new PeriodInsightsView(*m_state, m_overview);
        m_periodView->setStats(*value->periodStats);
        next = m_periodView;
    } else {
        next = centredColumn({new BusySpinner(32)}, nullptr);
    }

    if (next != m_overviewContent) {
        if (m_overviewContent) {
            m_overviewLayout->removeWidget(m_overviewContent);
            m_overviewContent->hide();
            // Only the view shown is kept: a theme switch restyles every widget, shown or not.
            if (m_overviewContent == m_dayView)
                m_dayView = nullptr;
            if (m_overviewContent == m_periodView)
                m_periodView = nullptr;
            m_overviewContent->deleteLater();
        }
        m_overviewContent = next;
        m_overviewLayout->addWidget(next);
        next->show();
    }
    // A reload over a shown result dims it; a choice's reload keeps it as it is.
    const bool dimmed = s.isLoading() && value && (next == m_dayView || next == m_periodView);
    if (dimmed) {
        m_dim = new QGraphicsOpacityEffect(next);
        m_dim->setOpacity(0.5);
        next->setGraphicsEffect(m_dim);
    } else if (next->graphicsEffect()) {
        next->setGraphicsEffect(nullptr);
        m_dim = nullptr;
    }
}

} // namespace orvane
