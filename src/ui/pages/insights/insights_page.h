#pragma once

#include "ui/pages/insights/insights_context.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QGraphicsOpacityEffect;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class DateTimePicker;
class DayInsightsView;
class InsightsState;
class PeriodInsightsView;
class SegmentedButton;

namespace insightsui {
class DateNavigator;
}

// The insights tab: a header (wider than 600 pixels one bar with the title, scope, date, tabs, idle toggle and
// the day's device choice; narrower the scope, the date with the device choice and the tabs in rows), and the
// tabs "Overview" (the day or period view of the insights state's result) and "AI Reports". The page owns the
// state of its visit.
class InsightsPage final : public QWidget {
    Q_OBJECT
public:
    explicit InsightsPage(InsightsContext context, QWidget* parent = nullptr);
    ~InsightsPage() override;

    InsightsState& state() const { return *m_state; }
    bool isDesktopHeader() const { return m_desktopHeader; }
    QWidget* header() const { return m_header; }
    QComboBox* deviceChoice() const { return m_deviceChoice; }
    DayInsightsView* dayView() const { return m_dayView; }
    PeriodInsightsView* periodView() const { return m_periodView; }
    QWidget* overview() const { return m_overview; }
    int currentTab() const;
    void setCurrentTab(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void relook();
    void buildHeader();
    void arrangeHeader();
    void renderHeader();
    void renderOverview();
    QWidget* tabBar();
    QWidget* reportsTab();

    std::unique_ptr<InsightsState> m_state;
    DateTimePicker& m_picker;
    std::function<QWidget*()> m_reportsView;
    QVBoxLayout* m_layout;
    QWidget* m_header = nullptr;
    QLabel* m_title = nullptr;
    SegmentedButton* m_scope = nullptr;
    QWidget* m_scopeGap = nullptr; // keeps the narrow header's height while no scope is shown
    insightsui::DateNavigator* m_navigator = nullptr;
    QWidget* m_tabBar = nullptr;
    QList<QToolButton*> m_tabButtons;
    QToolButton* m_idle = nullptr;
    QWidget* m_divider = nullptr;
    QStackedWidget* m_tabs;
    QWidget* m_overview;
    QVBoxLayout* m_overviewLayout;
    QWidget* m_overviewContent = nullptr;
    DayInsightsView* m_dayView = nullptr;
    PeriodInsightsView* m_periodView = nullptr;
    QComboBox* m_deviceChoice = nullptr; // shown for a day's result
    QGraphicsOpacityEffect* m_dim = nullptr;
    bool m_desktopHeader = false; // the look the header is laid out for
};

} // namespace orvane
