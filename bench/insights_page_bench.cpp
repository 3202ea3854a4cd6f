// The insights page with its widgets, offscreen at 1000 x 700, on a heavy task list (2,000 tasks, a year of
// sessions; then the same with 20,000 tasks): how long the interface thread stops at worst while one choice is
// switched, from the click until the new result is laid out and painted (the store's own work runs on its worker
// meanwhile). Cases: the scopes in turn, the previous and next year, a theme and a language switch over the year,
// and the year and week in turn at 700 x 700, where the period shows the task tree. Target: at most 50 ms for each.

#include "core/change_bus.h"
#include "store/database_worker.h"
#include "store/sqlite_service.h"
#include "support/fake_clock.h"
#include "support/fake_date_time_picker.h"
#include "target_reporter.h"
#include "task_year.h"
#include "timer_lateness.h"
#include "ui/pages/insights/insights_context.h"
#include "ui/pages/insights/insights_page.h"
#include "ui/pages/insights/insights_state.h"
#include "ui/style/app_theme.h"
#include "ui/text/language.h"
#include "widget_bench_process.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using orvane::InsightsScope;

struct InsightsWorld {
    QTemporaryDir folder;
    orvane::test::FakeClock clock{QDateTime(QDate(2026, 1, 1), QTime(9, 0))};
    std::unique_ptr<orvane::ChangeBus> bus;
    std::unique_ptr<orvane::DatabaseWorker> worker;
    orvane::test::FakeDateTimePicker picker;
    std::unique_ptr<orvane::InsightsPage> page;

    explicit InsightsWorld(int taskCount)
    {
        orvane::StoreOptions options;
        options.dataFolder = folder.path();
        {
            orvane::SqliteService store(clock, options);
            orvane::bench::TaskYear year;
            year.taskCount = taskCount;
            year.fill(store, clock);
        }
        bus = std::make_unique<orvane::ChangeBus>(clock);
        worker = std::make_unique<orvane::DatabaseWorker>(clock, *bus, options);
        page = std::make_unique<orvane::InsightsPage>(orvane::InsightsContext{*worker, clock, *bus, picker});
        page->resize(1000, 700);
        page->show();
        settle();
        page->state().jumpToDate(QDateTime(QDate(2025, 9, 17), QTime(15, 0)));
        settle();
    }

    void settle() const
    {
        QApplication::processEvents();
        while (worker->pendingJobs() > 0 || page->state().isBusy())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

InsightsWorld* world = nullptr;

// Runs the steps in turn, one per iteration; each iteration's time is the longest stop of the interface thread
// from the step until its result is painted.
void runSteps(benchmark::State& state, const std::vector<std::function<void()>>& steps)
{
    std::size_t next = 0;
    for (auto _ : state) {
        const orvane::bench::TimerLateness stalls(2);
        steps[next++ % steps.size()]();
        world->settle();
        world->page->repaint();
        state.SetIterationTime(double(stalls.worstMs()) / 1000.0);
    }
}

void scope(InsightsScope s)
{
    world->page->state().switchScope(s);
}

void BM_SwitchYear(benchmark::State& state)
{
    runSteps(state, {[] { scope(InsightsScope::Year); }, [] { scope(InsightsScope::Week); }});
}
void BM_SwitchMonth(benchmark::State& state)
{
    runSteps(state, {[] { scope(InsightsScope::Month); }, [] { scope(InsightsScope::Week); }});
}
void BM_SwitchWeek(benchmark::State& state)
{
    runSteps(state, {[] { scope(InsightsScope::Week); }, [] { scope(InsightsScope::Day); }});
}
void BM_PreviousNextYear(benchmark::State& state)
{
    scope(InsightsScope::Year);
    world->settle();
    runSteps(state, {[] { world->page->state().navigateDate(-1); }, [] { world->page->state().navigateDate(1); }});
}
void BM_ThemeSwitchOnYear(benchmark::State& state)
{
    scope(InsightsScope::Year);
    world->settle();
    bool dark = false;
    runSteps(state, {[&dark] {
        dark = !dark;
        orvane::AppTheme::apply(*qApp, dark);
    }});
    orvane::AppTheme::apply(*qApp, false);
}
// As the language switcher tells the widgets.
void switchLanguage(orvane::Language language)
{
    orvane::setActiveLanguage(language);
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(qApp, &event);
}
void BM_LanguageSwitchOnYear(benchmark::State& state)
{
    scope(InsightsScope::Year);
    world->settle();
    runSteps(state, {[] { switchLanguage(orvane::Language::Chinese); },
                     [] { switchLanguage(orvane::Language::English); }});
}
void BM_SwitchYearNarrow(benchmark::State& state)
{
    world->page->resize(700, 700);
    world->settle();
    runSteps(state, {[] { scope(InsightsScope::Year); }, [] { scope(InsightsScope::Week); }});
    world->page->resize(1000, 700);
    world->settle();
}

void registerCases(int taskCount)
{
    const struct {
        const char* name;
        void (*run)(benchmark::State&);
        int iterations;
    } cases[] = {{"SwitchYear", BM_SwitchYear, 6},
                 {"SwitchMonth", BM_SwitchMonth, 6},
                 {"SwitchWeek", BM_SwitchWeek, 6},
                 {"PreviousNextYear", BM_PreviousNextYear, 6},
                 {"ThemeSwitchOnYear", BM_ThemeSwitchOnYear, 4},
                 {"LanguageSwitchOnYear", BM_LanguageSwitchOnYear, 4},
                 {"SwitchYearNarrow", BM_SwitchYearNarrow, 6}};
    for (const auto& c : cases) {
        const std::string name = std::string("BM_") + c.name + "/tasks:" + std::to_string(taskCount);
        benchmark::RegisterBenchmark(name.c_str(), c.run)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(c.iterations);
    }
}

} // namespace

int main(int argc, char** argv)
{
    orvane::bench::prepareWidgetBenchProcess("Europe/Berlin");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    orvane::bench::TargetReporter reporter([](const std::string&) { return std::optional<double>(50); });
    for (const int taskCount : {2000, 20000}) {
        std::printf("building %d tasks with a year of sessions...\n", taskCount);
        InsightsWorld instance(taskCount);
        world = &instance;
        registerCases(taskCount);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::ClearRegisteredBenchmarks();
        world = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
