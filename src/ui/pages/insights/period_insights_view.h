#pragma once

#include "ui/pages/insights/insights_records.h"
#include "ui/pages/insights/insights_widgets.h"
#include "ui/pages/insights/trend_chart.h"

#include <QWidget>

class QStackedLayout;

namespace orvane {

class DeferredRelook;
class DeviceButtons;
class InsightsState;
class InsightsTaskTree;
class InteractiveSunburst;
class LargeValue;
namespace insightsui {
class InsightsRowList;
}

// The insights page's view of a week, month or year: devices, totals, trend, distribution, task categories,
// tasks and top applications (three rows of cards from 800 pixels on), or on narrow windows a device row, a
// summary, the trend and the task tree. Each layout is built once, when first shown; new data, a theme and a
// language switch update its cards in place. Taps on a device, a category or a task change the insights state's
// choices.
class PeriodInsightsView final : public QWidget {
    Q_OBJECT
public:
    PeriodInsightsView(InsightsState& state, QWidget* parent = nullptr);

    void setStats(const PeriodStatsData& stats);
    const PeriodStatsData& stats() const { return m_stats; }
    bool isWide() const { return m_wide; }
    InsightsTaskTree* taskTree() const { return m_tree; }

    static insightsui::DeviceKind deviceKind(const DeviceItem& device);
    static QString deviceName(const DeviceItem& device);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLayout();
    void buildWide();
    void buildNarrow();
    void fillWide();
    void fillNarrow();
    void fillLists();
    void selectDevice(const QString& key);

    InsightsState& m_state;
    PeriodStatsData m_stats;
    QStackedLayout* m_stack;
    bool m_wide = true;
    DeferredRelook* m_relook;

    QWidget* m_wideBody = nullptr;
    DeviceButtons* m_deviceGrid = nullptr;
    LargeValue* m_total = nullptr;
    LargeValue* m_focus = nullptr;
    TrendChart* m_trend = nullptr;
    InteractiveSunburst* m_distribution = nullptr;
    insightsui::InsightsRowList* m_categories = nullptr;
    insightsui::InsightsRowList* m_tasks = nullptr;
    insightsui::InsightsRowList* m_apps = nullptr;

    QWidget* m_narrowBody = nullptr;
    DeviceButtons* m_devicePills = nullptr;
    insightsui::SummaryStrip* m_summary = nullptr;
    QWidget* m_compactTrendCard = nullptr;
    TrendChart* m_compactTrend = nullptr;
    QWidget* m_treeCard = nullptr;
    InsightsTaskTree* m_tree = nullptr;
};

} // namespace orvane
