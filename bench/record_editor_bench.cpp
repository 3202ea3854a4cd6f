// The usage record editor with the widgets offscreen, on two days of 1,500 events each: switching to a day
// until its rows are painted (target at most 50 ms), and changing one event's usage type until the editor has
// repainted with the new type (target at most 16 ms; the reload of the day that follows is left out).

#include "core/change_bus.h"
#include "core/clock.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "store/sqlite_service.h"
#include "store/store_options.h"
#include "support/fake_date_time_picker.h"
#include "support/test_environment.h"
#include "widget_bench_process.h"
#include "target_reporter.h"
#include "ui/pages/settings/data/data_cleaner_section.h"
#include "ui/pages/settings/data/data_details_page.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kEventsPerDay = 1500;

struct World {
    QTemporaryDir folder;
    orvane::SystemClock clock;
    std::unique_ptr<orvane::ChangeBus> bus;
    std::unique_ptr<orvane::DatabaseWorker> worker;
    orvane::test::FakeDateTimePicker picker;

    orvane::StoreOptions options() const
    {
        orvane::StoreOptions options;
        options.dataFolder = folder.path();
        return options;
    }

    // Yesterday and the day before, each filled with short application and website events.
    void build()
    {
        orvane::SqliteService store(clock, options());
        store.setCurrentDeviceId(u"bench-device"_s);
        QList<orvane::UsageEvent> events;
        const QDate today = clock.now().date();
        for (int day = 1; day <= 2; ++day) {
            const QDateTime start = today.addDays(-day).startOfDay();
            for (int i = 0; i < kEventsPerDay; ++i) {
                orvane::UsageEvent event;
                event.platform = u"linux"_s;
                event.deviceId = u"bench-device"_s;
                event.category = i % 3 == 0 ? u"site"_s : u"app"_s;
                event.key = i % 3 == 0 ? u"example-%1.org"_s.arg(i % 40) : u"app-%1"_s.arg(i % 25);
                event.appName = u"Application %1"_s.arg(i % 25);
                event.title = u"Window title number %1 of a long working day"_s.arg(i);
                event.startTime = start.addSecs(i * 50);
                event.endTime = event.startTime.addSecs(45);
                event.durationSeconds = 45;
                events.append(event);
            }
        }
        store.usageEvents().insertEvents(events);
        bus = std::make_unique<orvane::ChangeBus>(clock);
        worker = std::make_unique<orvane::DatabaseWorker>(clock, *bus, options());
        worker->setCurrentDeviceId(u"bench-device"_s);
    }
};

World* world = nullptr;

// The page as the settings show it, on yesterday, loaded and painted once.
struct OpenEditor {
    orvane::DataDetailsPage page{*world->worker, world->clock, world->picker};
    orvane::DataCleanerSection& editor = *page.editor();
    int loads = 0;

    OpenEditor()
    {
        QObject::connect(&editor, &orvane::DataCleanerSection::loaded, &page, [this] { ++loads; });
        page.resize(1280, 800);
        page.show();
        waitForLoad(0);
        editor.changeDate(-1);
        waitForLoad(1);
        paint();
    }

    void waitForLoad(int before)
    {
        while (loads <= before)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    void paint()
    {
        QApplication::processEvents();
        const QPixmap painted = page.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
};

void BM_RecordEditorShowsDay(benchmark::State& state)
{
    OpenEditor open;
    int step = 0;
    for (auto _ : state) {
        const int before = open.loads;
        open.editor.changeDate(step++ % 2 == 0 ? -1 : 1);
        open.waitForLoad(before);
        open.paint();
    }
    state.counters["events"] = double(open.editor.state().rawLogs.size());
}
BENCHMARK(BM_RecordEditorShowsDay)->Unit(benchmark::kMillisecond);

void BM_RecordEditorEditOneEvent(benchmark::State& state)
{
    OpenEditor open;
    const QString id = open.editor.state().rawLogs.value(kEventsPerDay / 2).id.value_or(QString());
    const auto shownType = [&] {
        for (const orvane::UsageEvent& event : open.editor.state().rawLogs) {
            if (event.id == id)
                return event.type;
        }
        return QString();
    };
    int step = 0;
    for (auto _ : state) {
        const QString type = step++ % 2 == 0 ? u"learning"_s : u"default"_s;
        orvane::spawn(open.editor.updateEventCategory(id, type, false), u"bench_edit"_s);
        while (shownType() != type)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        open.paint();
        state.PauseTiming(); // the reload that follows the edit is not part of it
        while (world->worker->pendingJobs() > 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordEditorEditOneEvent)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    orvane::bench::prepareWidgetBenchProcess("Asia/Shanghai");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    World instance;
    world = &instance;
    instance.build();

    const auto targetFor = [](const std::string& name) -> std::optional<double> {
        return name.find("ShowsDay") != std::string::npos ? 50 : 16;
    };
    orvane::bench::TargetReporter reporter(targetFor);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
