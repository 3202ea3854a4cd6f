#pragma once

#include "core/clock.h"
#include "store/sqlite_service.h"
#include "store/store_options.h"
#include "support/store_synthetic_year.h"
#include "support/test_environment.h"

#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <memory>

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

// A store in a temporary folder filled with the synthetic year; kept after the run when
// ORVANE_BENCH_KEEP_DATABASE is set, for inspection.
struct SyntheticYearDatabase {
    QTemporaryDir folder;
    SystemClock clock;
    test::SyntheticYear year;
    std::unique_ptr<SqliteService> store;

    void build()
    {
        folder.setAutoRemove(qEnvironmentVariableIsEmpty("ORVANE_BENCH_KEEP_DATABASE"));
        StoreOptions options;
        options.dataFolder = folder.path();
        store = std::make_unique<SqliteService>(clock, options);
        store->setCurrentDeviceId(year.options().deviceIds.first());
        std::printf("building the synthetic year...\n");
        year.fill(*store);
    }

    QString databasePath() const { return folder.filePath(u"timetracker.db"_s); }
};

} // namespace orvane::bench
