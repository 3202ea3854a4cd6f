#include "support/event_waits.h"

#include "core/spawn.h"

#include <QObject>
#include <QTest>
#include <QTimer>

namespace orvane::test {

bool passQueuedEvents(int timeoutMs)
{
    bool delivered = false;
    QObject marker;
    QMetaObject::invokeMethod(&marker, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&delivered] { return delivered; }, timeoutMs);
}

bool passTimersDueWithin(std::chrono::milliseconds interval, int timeoutMs)
{
    bool fired = false;
    QTimer witness;
    witness.setTimerType(Qt::PreciseTimer);
    witness.setSingleShot(true);
    QObject::connect(&witness, &QTimer::timeout, [&fired] { fired = true; });
    witness.start(interval + interval / 20 + std::chrono::milliseconds(1));
    return QTest::qWaitFor([&fired] { return fired; }, timeoutMs);
}

SpawnedSince::SpawnedSince() : m_running(runningSpawnedTasks()) {}

bool SpawnedSince::ended(int timeoutMs) const
{
    return QTest::qWaitFor([this] { return runningSpawnedTasks() <= m_running; }, timeoutMs);
}

} // namespace orvane::test
