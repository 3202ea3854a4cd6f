#pragma once

#include "ui/components/timeline_track.h"
#include "ui/pages/insights/insights_records.h"

#include <QWidget>

class QVBoxLayout;

namespace orvane {

class GenericTimeline;
class InsightsState;

// The insights page's view of one day: the device timeline, the software types with their applications and the
// task categories with their tasks, as charts and lists (three columns from 800 pixels on, else a summary, the
// timeline and one chosen section). Taps change the choices of the insights state, whose next result comes
// back through setActivity(). The timeline keeps its zoom and scroll across results.
class DayInsightsView final : public QWidget {
    Q_OBJECT
public:
    DayInsightsView(InsightsState& state, QWidget* parent = nullptr);

    void setActivity(const ActivityData& activity);
    const ActivityData& activity() const { return m_activity; }
    GenericTimeline* timeline() const { return m_timeline; }
    int mobileSection() const { return m_mobileSection; }
    bool isWide() const { return m_wide; }

    // The timeline's tracks: every device in order for "All", else the chosen device's track (empty when the
    // day has none).
    static QList<TimelineTrack> tracksFor(const ActivityData& activity);
    // The applications listed: those of the highlighted group (the first group when none matches), else of all
    // groups, largest first.
    static QList<ItemBreakdown> listedApps(const ActivityData& activity);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QWidget* timelineCard();
    QWidget* softwareChart();
    QWidget* softwareList();
    QWidget* appList();
    QWidget* taskChart();
    QWidget* taskCategoryList();
    QWidget* taskList();

    InsightsState& m_state;
    ActivityData m_activity;
    QVBoxLayout* m_layout;
    GenericTimeline* m_timeline;
    QWidget* m_body = nullptr;
    int m_mobileSection = 0;
    bool m_wide = true;
};

} // namespace orvane
