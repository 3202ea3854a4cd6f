#pragma once

#include "ui/kit/overlay.h"
#include "ui/pages/home/home_context.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QVBoxLayout;

namespace orvane {

class AiInsightsCard;
class ControlPanel;
class GenericTimeline;
class HomeDataState;
class HomeGoals;
class HomeTopBar;
class PageStateView;

namespace home {
class ContextBar;
class DateHeader;
class RunningTaskMini;
class StatusBar;
} // namespace home

// The home page: the shown day's timeline with, from 800 pixels of window width on, a top bar (day navigation,
// calendar, tracking pause, device filter) and the control panel beside the timeline; narrower, a date header,
// the day totals, the running task with the applications used since it was resumed, the AI hints and the
// timeline. It owns the home data, so leaving the page starts the next visit from today.
class HomePage final : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(HomeContext context, QWidget* parent = nullptr);
    ~HomePage() override;

    HomeDataState& state() const { return *m_state; }
    bool isWideLayout() const { return m_wide; }
    GenericTimeline* timeline() const { return m_timeline; }
    ControlPanel* controlPanel() const { return m_wide ? m_panel : nullptr; }
    HomeTopBar* topBar() const { return m_wide ? m_topBar : nullptr; }
    Overlay* calendarPopup() const { return m_calendar; }

    // What the day arrows do: one calendar day from the day shown.
    void stepDay(int days);
    void openCalendar();
    // What the pause toggle does: stops or restarts the usage aggregator.
    void toggleTracking();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class PanelFill { Always, IfNew };
    void render(PanelFill panelFill = PanelFill::Always);
    void showLayout(); // the wide or the narrow header and body, each made when first needed and kept
    void buildWide();
    void buildNarrow();
    void fillHeader();
    void fillNarrowTop();
    void styleErrorView();
    // Opens on what the last home page showed, while the first load runs, and keeps what this one loads.
    void keepForNextVisit();

    static inline const QString kRecentHome = QStringLiteral("home");

    HomeContext m_context;
    std::unique_ptr<HomeDataState> m_state;
    std::shared_ptr<HomeGoals> m_goals; // none while the goals are not available
    PageStateView* m_stack;
    QWidget* m_dataView;
    QVBoxLayout* m_dataLayout;
    GenericTimeline* m_timeline;
    QWidget* m_wideHeader = nullptr;
    QWidget* m_wideBody = nullptr;
    QHBoxLayout* m_wideRow = nullptr;
    QWidget* m_narrowHeader = nullptr;
    QWidget* m_narrowBody = nullptr;
    QVBoxLayout* m_narrowColumn = nullptr;
    ControlPanel* m_panel = nullptr;
    HomeTopBar* m_topBar = nullptr;       // the wide header
    home::DateHeader* m_dateHeader = nullptr; // the narrow header
    home::StatusBar* m_statusBar = nullptr;   // from here on the narrow top
    QWidget* m_running = nullptr;
    home::RunningTaskMini* m_runningMini = nullptr;
    home::ContextBar* m_contextBar = nullptr;
    AiInsightsCard* m_aiCard = nullptr;
    QPointer<Overlay> m_calendar;
    bool m_wide = false;
    bool m_shown = false; // a layout is shown
    int m_headerWidth = -1; // the width the narrow date was chosen for
};

} // namespace orvane
