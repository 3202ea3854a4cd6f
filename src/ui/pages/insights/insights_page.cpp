#include "ui/pages/insights/insights_page.h"

#include "core/clock.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/centred_column.h"
#include "ui/kit/divider.h"
#include "ui/kit/page_state_view.h"
#include "ui/kit/segmented_button.h"
#include "ui/pages/insights/deferred_relook.h"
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
    m_layout->addWidget(m_tabs, 1);
    connect(m_state.get(), &ProviderBase::changed, this, &InsightsPage::render);
    m_desktopHeader = LayoutScale(width()).isBeyondMedium();
    new insightsui::DeferredRelook(*this, [this] { relook(); });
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
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(bar);
    const Bi labels[] = {kOverview, kAiReports};
    for (int i = 0; i < 2; ++i) {
        auto* tab = new QToolButton(bar);
        tab->setText(t(labels[i]));
        tab->setAccessibleName(tab->text());
        tab->setCheckable(true);
        tab->setChecked(m_tabs->currentIndex() == i);
        tab->setCursor(Qt::PointingHandCursor);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tab->setMinimumWidth(tab->fontMetrics().horizontalAdvance(tab->text()) + 32);
        tab->setObjectName(u"insightsTab"_s);
        group->addButton(tab, i);
        row->addWidget(tab);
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

void InsightsPage::renderHeader()
{
    if (m_header) {
        m_layout->removeWidget(m_header);
        m_header->hide();
        m_header->deleteLater();
    }
    m_deviceChoice = nullptr;
    m_desktopHeader = LayoutScale(width()).isBeyondMedium();
    // The scope, date and device places follow the shown result; an error shows none, so they stay empty.
    const AsyncState<InsightsData>& state = m_state->state();
    const InsightsData* value = state.hasError() || !state.value() ? nullptr : &*state.value();
    const ThemeColors& c = AppStyle::colors(*this);

    m_header = new QWidget(this);
    m_header->setObjectName(u"insightsHeader"_s);
    m_header->setAttribute(Qt::WA_StyledBackground);

    QWidget* scope = nullptr;
    QWidget* navigator = nullptr;
    if (value) {
        scope = insightsui::scopeSelector(value->scope, [this](InsightsScope s) {
            QMetaObject::invokeMethod(this, [this, s] { m_state->switchScope(s); }, Qt::QueuedConnection);
        });
        auto* nav = new insightsui::DateNavigator(value->scope, value->selectedDate, value->range,
                                                  m_state->clock().now(), m_picker);
        connect(nav, &insightsui::DateNavigator::previous, this, [this] { m_state->navigateDate(-1); });
        connect(nav, &insightsui::DateNavigator::next, this, [this] { m_state->navigateDate(1); });
        connect(nav, &insightsui::DateNavigator::datePicked, this,
                [this](const QDate& day) { m_state->jumpToDate(day.startOfDay()); });
        navigator = nav;
    }
    const bool dayResult = value && value->scope == InsightsScope::Day && value->activity;
    if (dayResult) {
        m_deviceChoice = new QComboBox;
        m_deviceChoice->setAccessibleName(t(kDevice));
        m_deviceChoice->setFixedHeight(28);
        m_deviceChoice->setMaximumWidth(160);
        m_deviceChoice->addItem(t(kAll).toUpper(), InsightsSelection::kAllDevices);
        for (const DeviceBlocks& device : value->activity->deviceBlocks) {
            if (device.key != InsightsSelection::kAllDevices && m_deviceChoice->findData(device.key) < 0)
                m_deviceChoice->addItem(device.key.toUpper(), device.key);
        }
        m_deviceChoice->setCurrentIndex(m_deviceChoice->findData(value->activity->selectedDevice));
        m_deviceChoice->setObjectName(u"insightsDeviceChoice"_s);
        setTextStyle(*m_deviceChoice, TextStyle::CaptionStrong);
        connect(m_deviceChoice, &QComboBox::activated, this, [this](int index) {
            const QString device = m_deviceChoice->itemData(index).toString();
            QMetaObject::invokeMethod(this, [this, device] { m_state->selectDevice(device); }, Qt::QueuedConnection);
        });
    }

    if (m_desktopHeader) {
        m_header->setFixedHeight(50);
        auto* row = new QHBoxLayout(m_header);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(8);
        auto* title = new QLabel(t(kInsights), m_header);
        setTextStyle(*title, TextStyle::Heading);
        title->setMinimumWidth(0);
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // gives way first on narrow windows
        title->setMaximumWidth(title->sizeHint().width());
        row->addWidget(title, 1);
        if (scope)
            row->addWidget(scope);
        if (navigator)
            row->addWidget(navigator);
        row->addStretch();
        QWidget* tabs = tabBar();
        tabs->setMaximumWidth(300);
        tabs->setMinimumWidth(150);
        tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row->addWidget(tabs);
        row->addStretch();
        if (dayResult && value->activity->idleSeconds != 0) {
            const bool showing = value->activity->showIdle;
            auto* idle = new QToolButton(m_header);
            idle->setText(t(showing ? kHideIdle : kShowIdle));
            idle->setAccessibleName(idle->text());
            idle->setIcon(QIcon(insightsui::glyph(showing ? insightsui::Glyph::EyeOff : insightsui::Glyph::Eye,
                                                  c.onSurfaceVariant, 16)));
            idle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            idle->setAutoRaise(true);
            idle->setCursor(Qt::PointingHandCursor);
            idle->setObjectName(u"idleToggle"_s);
            setTone(*idle, ColorRole::TextMuted);
            connect(idle, &QToolButton::clicked, this, [this] {
                QMetaObject::invokeMethod(this, [this] { m_state->toggleIdleDisplay(); }, Qt::QueuedConnection);
            });
            row->addWidget(idle);
        }
        if (m_deviceChoice)
            row->addWidget(m_deviceChoice);
    } else {
        auto* column = new QVBoxLayout(m_header);
        column->setContentsMargins(12, 8, 12, 0);
        column->setSpacing(6);
        if (scope) {
            column->addWidget(scope);
        } else {
            column->addSpacing(32);
        }
        if (navigator) {
            auto* row = new QHBoxLayout;
            row->addWidget(navigator);
            row->addStretch();
            if (m_deviceChoice)
                row->addWidget(m_deviceChoice);
            column->addLayout(row);
        }
        column->addWidget(tabBar());
        column->addWidget(themeDivider(m_header));
    }
    m_layout->insertWidget(0, m_header);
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
