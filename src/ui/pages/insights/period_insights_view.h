#pragma once

#include "ui/pages/insights/insights_records.h"
#include "ui/pages/insights/insights_widgets.h"

#include <QHash>
#include <QWidget>

class QVBoxLayout;

namespace orvane {

class InsightsState;

// The bars of the period's trend with a left axis of hours and sparse labels under the bars; "No activity
// trend" when every bar is empty. Each bar's tooltip gives its date and time.
class TrendChart final : public QWidget {
    Q_OBJECT
public:
    TrendChart(QList<DailyBarData> bars, TrendKind kind, QWidget* parent = nullptr);

    bool isEmptyTrend() const;
    // The label under bar `index`, or nothing where the kind shows none.
    static QString barLabel(TrendKind kind, qsizetype count, qsizetype index, const QDateTime& date);
    QRectF barRect(qsizetype index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QList<DailyBarData> m_bars;
    TrendKind m_kind;
};

// One task of the narrow task tree: its usage by type and application, opened step by step.
class TaskTreeItem final : public QWidget {
    Q_OBJECT
public:
    explicit TaskTreeItem(TaskBreakdownItem item, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void toggle();
    void toggleCategory(const QString& id);

private:
    void rebuild();

    TaskBreakdownItem m_item;
    bool m_expanded = false;
    QHash<QString, bool> m_expandedCategories;
    QVBoxLayout* m_layout;
};

// The insights page's view of a week, month or year: devices, totals, trend, distribution, task categories,
// tasks and top applications (three rows of cards from 800 pixels on), or on narrow windows a device row, a
// summary, the trend and the task tree. Taps on a device, a category or a task change the insights state's
// choices.
class PeriodInsightsView final : public QWidget {
    Q_OBJECT
public:
    PeriodInsightsView(InsightsState& state, QWidget* parent = nullptr);

    void setStats(const PeriodStatsData& stats);
    const PeriodStatsData& stats() const { return m_stats; }
    bool isWide() const { return m_wide; }

    static insightsui::DeviceKind deviceKind(const DeviceItem& device);
    static QString deviceName(const DeviceItem& device);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QWidget* deviceGrid();
    QWidget* deviceSelector();
    QWidget* largeValue(qint64 seconds, const QString& line, bool coffee);
    QWidget* categoryList();
    QWidget* todoList();
    QWidget* topApps();
    QWidget* trendCard(bool compact);

    InsightsState& m_state;
    PeriodStatsData m_stats;
    QVBoxLayout* m_layout;
    QWidget* m_body = nullptr;
    bool m_wide = true;
};

} // namespace orvane
