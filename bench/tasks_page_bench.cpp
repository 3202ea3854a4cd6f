// The task page with its widgets, offscreen: one keystroke in the task search with 2,000 tasks until the page has
// repainted (target: at most 16 ms), the same on 20,000 tasks in one category, the first keystroke after the page
// opened and the ones after it (target: at most 50 ms each), and opening the page on 20,000 tasks in one category up to the painted page
// (target: at most 1 s), and start-up on those 20,000 tasks: the app context and the home page with its todos,
// up to the painted page (target: at most 1 s), with the growth of the peak resident size it causes. rss_mb is
// the resident size of the whole process after each (both stores, the page and the harness): an upper bound of
// what the app holds for the same page.

#include "core/change_bus.h"
#include "store/database_worker.h"
#include "store/sql.h"
#include "store/sqlite_service.h"
#include "store/store_internals.h"
#include "support/fake_clock.h"
#include "support/test_app_context.h"
#include "support/test_environment.h"
#include "process_memory.h"
#include "target_reporter.h"
#include "widget_bench_process.h"
#include "ui/pages/home/home_context.h"
#include "ui/pages/home/home_page.h"
#include "ui/pages/tasks/adaptive_task_page.h"
#include "ui/pages/tasks/task_filter_bars.h"
#include "ui/pages/tasks/task_page_state.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// A store with `count` tasks spread over `categories` categories (every seventh completed, three running), on
// a worker.
struct TaskWorld {
    QTemporaryDir folder;
    orvane::test::FakeClock clock{QDateTime(QDate(2026, 3, 10), QTime(9, 0))};
    std::unique_ptr<orvane::ChangeBus> bus;
    std::unique_ptr<orvane::DatabaseWorker> worker;

    TaskWorld(int count, int categories)
    {
        orvane::StoreOptions options;
        options.dataFolder = folder.path();
        {
            orvane::SqliteService store(clock, options);
            QStringList categoryIds;
            for (int c = 0; c < categories; ++c)
                categoryIds.append(store.tasks().createDailyWithGeneral(u"Category %1"_s.arg(c + 1)));
            const QStringList words{u"写周报"_s, u"整理笔记"_s, u"Review pull request"_s, u"准备会议"_s,
                                    u"Plan sprint"_s, u"背单词"_s, u"Read chapter"_s, u"跑步"_s, u"Call supplier"_s};
            SQLite::Database& db = orvane::StoreInternals::database(store);
            SQLite::Transaction transaction(db);
            const qint64 now = clock.nowMs();
            for (int i = 0; i < count; ++i) {
                const QString status = i % 7 == 0 ? u"completed"_s : i % 700 == 1 ? u"running"_s : u"pending"_s;
                orvane::sql::execute(db,
                                     u"INSERT INTO tasks (id, title, parent_id, task_type, status, created_at, "
                                      "updated_at, last_resume_time, is_archived, local_updated_at) "
                                      "VALUES (?, ?, ?, 'todo', ?, ?, ?, ?, 0, ?)"_s,
                                     {orvane::sql::newUuid(), words[i % words.size()] + u' ' + QString::number(i),
                                      categoryIds[i % categories], status, now - i * 60'000LL, now - i * 60'000LL,
                                      status == u"running"_s ? QVariant(now - 600'000) : QVariant(), now});
            }
            transaction.commit();
        }
        bus = std::make_unique<orvane::ChangeBus>(clock);
        worker = std::make_unique<orvane::DatabaseWorker>(clock, *bus, options);
    }

    void settle(orvane::AdaptiveTaskPage& page) const
    {
        while (worker->pendingJobs() > 0 || page.state().taskList().isBusy() || page.state().categories().isBusy())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
    }
};

std::unique_ptr<orvane::AdaptiveTaskPage> openPage(const TaskWorld& world)
{
    auto page = std::make_unique<orvane::AdaptiveTaskPage>(*world.worker, world.clock, *world.bus);
    page->resize(1280, 800);
    page->show();
    world.settle(*page);
    return page;
}

TaskWorld* searchWorld = nullptr;
TaskWorld* largeWorld = nullptr;

QLineEdit* searchField(orvane::AdaptiveTaskPage& page)
{
    return page.findChild<orvane::DesktopFilterBar*>()->search();
}

// One keystroke in the search: waits for the list and repaints the page.
void typeInSearch(const TaskWorld& world, orvane::AdaptiveTaskPage& page, const QString& text)
{
    searchField(page)->setText(text);
    world.settle(page);
    page.repaint();
}

// Types a search letter by letter and clears it again, one keystroke per iteration.
void typeKeystrokes(benchmark::State& state, const TaskWorld& world, const QStringList& keystrokes)
{
    auto page = openPage(world);
    int next = 0;
    for (auto _ : state)
        typeInSearch(world, *page, keystrokes[next++ % keystrokes.size()]);
}

void BM_SearchKeystrokeToRepaint(benchmark::State& state)
{
    typeKeystrokes(state, *searchWorld,
                   {u"r"_s, u"re"_s, u"rev"_s, u"revi"_s, u"revie"_s, u"review"_s, u"revie"_s, u"revi"_s, u"rev"_s,
                    u"re"_s, u"r"_s, QString()});
}
BENCHMARK(BM_SearchKeystrokeToRepaint)->Unit(benchmark::kMillisecond)->Iterations(48);

const QStringList kPinyinKeystrokes{u"z"_s, u"zh"_s, u"zhe"_s, u"zhen"_s, u"zheng"_s, u"zhengl"_s, u"zhengli"_s,
                                    u"zhengl"_s, u"zheng"_s, u"zhen"_s, u"zhe"_s, u"zh"_s, u"z"_s, QString()};

void BM_SearchKeystroke20k(benchmark::State& state)
{
    typeKeystrokes(state, *largeWorld, kPinyinKeystrokes);
}
BENCHMARK(BM_SearchKeystroke20k)->Unit(benchmark::kMillisecond)->Iterations(28);

// The first keystroke after the page has opened on 20,000 tasks; the page opens anew for each (not timed).
void BM_FirstSearchKeystroke20k(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto page = openPage(*largeWorld);
        state.ResumeTiming();
        typeInSearch(*largeWorld, *page, kPinyinKeystrokes.first());
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSearchKeystroke20k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenTasksPage20k(benchmark::State& state)
{
    for (auto _ : state) {
        auto page = openPage(*largeWorld);
        page->repaint();
        benchmark::DoNotOptimize(page.get());
        state.counters["rss_mb"] = double(orvane::bench::statusKb("VmRSS")) / 1024.0;
    }
}
BENCHMARK(BM_OpenTasksPage20k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StartUpHome20k(benchmark::State& state)
{
    for (auto _ : state) {
        const long before = orvane::bench::startPeakMeasurement();
        orvane::test::TestAppContext app(largeWorld->clock, *largeWorld->worker, largeWorld->folder.path());
        orvane::HomePage page(orvane::HomeContext::from(app.context()));
        page.resize(1280, 800);
        page.show();
        while (largeWorld->worker->pendingJobs() > 0 || !page.state().heldData())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        page.repaint();
        state.counters["todos"] = double(page.state().heldData()->todoTasks.size());
        state.counters["peak_growth_MB"] = double(orvane::bench::statusKb("VmHWM") - before) / 1024.0;
        state.counters["rss_mb"] = double(orvane::bench::statusKb("VmRSS")) / 1024.0;
    }
}
BENCHMARK(BM_StartUpHome20k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    orvane::bench::prepareWidgetBenchProcess("Europe/Berlin");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::printf("building 2,000 tasks over 12 categories and 20,000 in one...\n");
    TaskWorld search(2000, 12);
    TaskWorld large(20000, 1);
    searchWorld = &search;
    largeWorld = &large;

    const auto targetFor = [](const std::string& name) -> std::optional<double> {
        if (name.find("Keystroke20k") != std::string::npos)
            return 50;
        return name.find("20k") != std::string::npos ? 1000 : 16;
    };
    orvane::bench::TargetReporter reporter(targetFor);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
