#pragma once

#include "core/change_bus.h"
#include "store/sql.h"
#include "store/store_internals.h"
#include "support/qt_printers.h"
#include "support/store_test.h"
#include "support/test_app_context.h"
#include "ui/pages/insights/insights_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <optional>

namespace orvane::test {

// A store filled to measure and the insights state over it, its colours from the app's category colour state.
// The clock stands on Tuesday 10 March 2026, 09:00. The set-up writes go through the database worker, as the app
// writes: tests add rows while loads of the state run.
class InsightsFixture : public StoreTest {
public:
    using StoreTest::bus;
    using StoreTest::clock;
    using StoreTest::store;

    void TearDown() override
    {
        m_state.reset();
        m_app.reset();
        StoreTest::TearDown();
    }

    struct EventSeed {
        QString key;
        QDateTime start;
        qint64 seconds = 60;
        std::optional<QString> type = std::nullopt; // a usage type assigned to the key first
        QString deviceId = u"linux-test"_s;
        QString deviceName = u"test-host"_s;
        QString category = u"app"_s;
    };

    void addEvent(const EventSeed& seed)
    {
        UsageEvent event = appEvent(seed.key, seed.start, seed.seconds, seed.deviceId);
        event.deviceName = seed.deviceName;
        event.category = seed.category;
        worker().wait([&seed, &event](SqliteService& store) {
            if (seed.type)
                store.usageTypes().setAssignment(seed.category, seed.key, *seed.type);
            store.usageEvents().insertEvents({event});
        });
    }

    void addIdle(const QDateTime& start, qint64 seconds, const QString& deviceId = u"linux-test"_s,
                 const QString& deviceName = u"test-host"_s)
    {
        addEvent({.key = u"idle"_s, .start = start, .seconds = seconds, .deviceId = deviceId, .deviceName = deviceName,
                  .category = u"idle"_s});
    }

    QString addTask(const QString& title, const std::optional<QString>& parent, const QString& type = u"todo"_s,
                    int createdMinutesAgo = 0)
    {
        Tasks t;
        t.title = title;
        t.parentId = parent;
        t.taskType = type;
        t.createdAt = clock().now().addSecs(-60LL * createdMinutesAgo);
        return worker().wait([&t](SqliteService& store) { return store.tasks().insertTask(t); });
    }

    // A session of the task; without seconds it is still running.
    void addSession(const QString& taskId, const QDateTime& start, std::optional<qint64> seconds)
    {
        const QVariantList values{sql::newUuid(), taskId, start.toMSecsSinceEpoch(),
                                  seconds ? QVariant(start.addSecs(*seconds).toMSecsSinceEpoch()) : QVariant(),
                                  seconds ? QVariant(*seconds) : QVariant(), start.toMSecsSinceEpoch()};
        worker().wait([&values](SqliteService& store) {
            sql::execute(StoreInternals::database(store),
                         u"INSERT INTO task_sessions (id, task_id, start_time, end_time, duration_seconds, created_at) "
                         "VALUES (?, ?, ?, ?, ?, ?)"_s,
                         values);
        });
    }

    InsightsState& state()
    {
        if (!m_state) {
            m_app = std::make_unique<TestAppContext>(clock(), worker(), dataPath());
            m_state = std::make_unique<InsightsState>(worker(), clock(), bus(),
                                                      CategoryColorState::sourceOf(m_app->context()));
        }
        return *m_state;
    }

    // Runs the event loop until no load of the state is under way.
    void settle()
    {
        QElapsedTimer waited;
        waited.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (state().isBusy() && waited.elapsed() < 5000);
        ASSERT_FALSE(state().isBusy()) << "a load never finished";
    }

    // Loads the state for the choices made so far and returns the published result.
    const InsightsData& loaded()
    {
        if (!state().state().hasValue() && !state().isBusy())
            state().invalidate();
        settle();
        const auto& value = state().state().value();
        EXPECT_TRUE(value.has_value()) << state().state().error().toStdString();
        return *value;
    }

private:
    std::unique_ptr<TestAppContext> m_app;
    std::unique_ptr<InsightsState> m_state;
};

} // namespace orvane::test
