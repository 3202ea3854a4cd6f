#pragma once

#include "core/records/usage_event.h"
#include "store/sqlite_service.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace orvane::test {

// A fresh store per test: a database file in the test's own data folder, a fake clock at a fixed local time
// and the device id "linux-test". The store is opened in SetUp.
class StoreTest : public TempHomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    SqliteService& store() { return *m_store; }
    SQLite::Database& db() { return m_store->database(); }
    FakeClock& clock() { return m_clock; }

    // Drops the store object and builds a new one over the same file (not opened yet).
    void reopen(StoreOptions options = {});

    qint64 count(const QString& table, const QString& where = {}, const QVariantList& values = {});
    QVariant value(const QString& query, const QVariantList& values = {});

    // An application event of the test device starting at start, lasting seconds.
    static UsageEvent appEvent(const QString& key, const QDateTime& start, qint64 seconds,
                               const QString& deviceId = QStringLiteral("linux-test"));

    static inline const QString kDeviceId = QStringLiteral("linux-test");

private:
    FakeClock m_clock{localTime(2026, 3, 10, 9, 0, 0)};
    std::unique_ptr<SqliteService> m_store;
};

} // namespace orvane::test
