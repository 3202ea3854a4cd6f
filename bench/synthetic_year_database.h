#pragma once

#include "core/change_bus.h"
#include "core/clock.h"
#include "store/database_worker.h"
#include "store/sqlite_service.h"
#include "store/store_options.h"
#include "support/store_synthetic_year.h"
#include "support/test_environment.h"

#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace orvane::bench {

using namespace Qt::StringLiterals;

// Before anything else in a benchmark's main: a private HOME, and local days that cut UTC days in two, as most
// users see them (ranges then read the partial days from the events).
inline void isolateBenchmarkProcess()
{
    test::isolateHome();
    qputenv("TZ", "Asia/Shanghai");
    tzset();
}

// The options of a store whose database file lies in the folder.
inline StoreOptions storeOptionsIn(const QString& folder)
{
    StoreOptions options;
    options.dataFolder = folder;
    return options;
}

// A synthetic history of `days` days that ends where the synthetic year ends (2025-12-31): 731 days are two years.
inline test::SyntheticYear::Options historyOfDays(int days)
{
    test::SyntheticYear::Options options;
    options.firstDay = options.firstDay.addDays(options.days - days);
    options.days = days;
    return options;
}

// A store in a temporary folder filled with the synthetic year, or with ORVANE_BENCH_DAYS days of the same
// history (731: two years); kept after the run when ORVANE_BENCH_KEEP_DATABASE is set, for inspection.
struct SyntheticYearDatabase {
    SyntheticYearDatabase()
        : year(historyOfDays(qEnvironmentVariableIsSet("ORVANE_BENCH_DAYS")
                                 ? qEnvironmentVariableIntValue("ORVANE_BENCH_DAYS")
                                 : test::SyntheticYear::Options{}.days))
    {
    }
    explicit SyntheticYearDatabase(test::SyntheticYear::Options options) : year(std::move(options)) {}

    QTemporaryDir folder;
    SystemClock clock;
    test::SyntheticYear year;
    std::unique_ptr<SqliteService> store;
    std::unique_ptr<ChangeBus> bus;
    std::unique_ptr<DatabaseWorker> worker; // after startWorker()

    void build()
    {
        folder.setAutoRemove(qEnvironmentVariableIsEmpty("ORVANE_BENCH_KEEP_DATABASE"));
        reopen();
        std::printf("building the synthetic year...\n");
        year.fill(*store);
    }

    // The store closed and opened again, as the next start of the app opens the file: with the planner's
    // statistics that opening gathers.
    void reopen()
    {
        store.reset();
        store = std::make_unique<SqliteService>(clock, storeOptionsIn(folder.path()));
        store->setCurrentDeviceId(year.options().deviceIds.first());
    }

    // build() and then `prepare` in a child process, which ends with them: this process then holds none of the
    // memory that building took, only what opening the file later takes, as the app would. Call it before this
    // process starts threads (fork copies only the calling one).
    void buildInChildProcess(const std::function<void(SyntheticYearDatabase&)>& prepare = {})
    {
        folder.setAutoRemove(qEnvironmentVariableIsEmpty("ORVANE_BENCH_KEEP_DATABASE"));
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            int status = 0;
            try {
                build();
                if (prepare)
                    prepare(*this);
                store.reset();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "building the synthetic year failed: %s\n", e.what());
                status = 1;
            }
            std::fflush(stdout);
            _exit(status); // no destructors: the folder belongs to the parent
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("the synthetic year was not built");
    }

    // The filled database on a worker, as the application runs it; the direct store is closed first.
    DatabaseWorker& startWorker()
    {
        store.reset();
        bus = std::make_unique<ChangeBus>(clock);
        worker = std::make_unique<DatabaseWorker>(clock, *bus, storeOptionsIn(folder.path()));
        worker->setCurrentDeviceId(year.options().deviceIds.first());
        return *worker;
    }

    QString databasePath() const { return folder.filePath(u"timetracker.db"_s); }
};

} // namespace orvane::bench
