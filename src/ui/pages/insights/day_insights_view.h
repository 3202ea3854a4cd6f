#pragma once

#include "ui/components/timeline_track.h"
#include "ui/pages/insights/insights_records.h"

#include <QWidget>

class QStackedLayout;

namespace orvane {

class DeferredRelook;
class GenericTimeline;
class InsightsState;
class InteractiveSunburst;
class SegmentedButton;
namespace insightsui {
class InsightsRowList;
class SummaryStrip;
}

// The insights page's view of one day: the device timeline, the software types with their applications and the
// task categories with their tasks, as charts and lists (three columns from 800 pixels on, else a summary, the
// timeline and one chosen section). Each layout is built once, when first shown; new results, a theme and a
// language switch update its cards in place. Taps change the choices of the insights state, whose next result
// comes back through setActivity(). The timeline keeps its zoom and scroll across results.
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

private:
    // The lists of one layout: software types, their applications, task categories, their tasks.
    struct Lists {
        insightsui::InsightsRowList* software = nullptr;
        insightsui::InsightsRowList* apps = nullptr;
        insightsui::InsightsRowList* categories = nullptr;
        insightsui::InsightsRowList* tasks = nullptr;
    };
    void showLayout();
    void buildWide();
    void buildNarrow();
    Lists makeLists();
    void fillLists(const Lists& lists);
    void showSection(int index);

    InsightsState& m_state;
    ActivityData m_activity;
    QStackedLayout* m_stack;
    GenericTimeline* m_timeline;
    int m_mobileSection = 0;
    bool m_wide = true;
    DeferredRelook* m_relook;

    QWidget* m_wideBody = nullptr;
    QWidget* m_wideTimelineCard = nullptr;
    InteractiveSunburst* m_softwareChart = nullptr;
    InteractiveSunburst* m_taskChart = nullptr;
    Lists m_wideLists;

    QWidget* m_narrowBody = nullptr;
    QWidget* m_narrowTimelineCard = nullptr;
    insightsui::SummaryStrip* m_summary = nullptr;
    SegmentedButton* m_sections = nullptr;
    QList<QWidget*> m_sectionCards; // software types and apps, then task categories and tasks
    Lists m_narrowLists;
};

} // namespace orvane
