#pragma once

#include "core/records/usage_event.h"
#include "core/change_bus.h"
#include "store/database_worker.h"
#include "store/sqlite_service.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <functional>
#include <memory>

namespace SQLite {
class Database;
}

namespace orvane {
struct StoreDaos;
}

namespace orvane::test {

using namespace Qt::StringLiterals;

// A fresh store per test on its own database worker: a database file in the test's own data folder, a fake clock
// at a fixed local time and the device id "linux-test". The store is opened in SetUp. store() reaches the
// worker's store directly, for set-up and checks, once the jobs asked for so far have ended; code under test gets
// worker().
class StoreTest : public TempHomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    SqliteService& store();
    DatabaseWorker& worker() { return *m_worker; }
    ChangeBus& bus() { return m_bus; }
    // Lets every job asked for so far finish and its caller resume.
    void waitForStoreJobs();
    // Runs the event loop until no job is left, including jobs that resumed callers asked for in turn (a write
    // followed by its reload), so that views show what their loads brought.
    void settleStoreJobs();
    // Settles the jobs, lets the change bus publish the batch their writes gathered (past its batch delay) and
    // settles the loads that batch started: what a write shows once the bus has told everyone.
    void deliverChanges();
    // The store's connection and data-access objects (store/store_internals.h), for the store's own tests.
    SQLite::Database& db();
    StoreDaos& daos();
    FakeClock& clock() { return m_clock; }

    // Drops the store object and builds a new one over the same file (not opened yet).
    void reopen(StoreOptions options = {});

    qint64 count(const QString& table, const QString& where = {}, const QVariantList& values = {});
    QVariant value(const QString& query, const QVariantList& values = {});
    void execute(const QString& statement, const QVariantList& values = {});

    static inline const QString kDeviceId = u"linux-test"_s;

private:
    FakeClock m_clock{localTime(2026, 3, 10, 9, 0, 0)};
    ChangeBus m_bus{m_clock};
    std::unique_ptr<DatabaseWorker> m_worker;
};

// Whether rows that carry `seconds` come longest first, the order of every usage list.
template <typename Row>
bool largestFirst(const QList<Row>& rows)
{
    return std::ranges::is_sorted(rows, std::greater{}, &Row::seconds);
}

// Sets the process time zone (TZ) for a scope, so that tests can cover days of a clock change.
class ScopedTimeZone final {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

// An application event of the test device ("linux-test") starting at start, lasting seconds.
UsageEvent appEvent(const QString& key, const QDateTime& start, qint64 seconds,
                    const QString& deviceId = u"linux-test"_s);

} // namespace orvane::test
