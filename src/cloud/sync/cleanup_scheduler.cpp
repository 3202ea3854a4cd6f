#include "cloud/sync/cleanup_scheduler.h"

#include "core/clock.h"
#include "core/spawn.h"
#include "core/synced_table_names.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>

namespace orvane {

using namespace Qt::StringLiterals;

CleanupScheduler::CleanupScheduler(Cleanup cleanup, const Clock& clock, QObject* parent)
    : QObject(parent), m_cleanup(std::move(cleanup)), m_clock(clock), m_print([](const QString& line) {
          std::fputs((line + u'\n').toUtf8().constData(), stdout);
          std::fflush(stdout);
      })
{
}

CleanupScheduler::~CleanupScheduler() = default;

void CleanupScheduler::start()
{
    if (m_started)
        return;
    m_started = true;
    scheduleDailyCleanup();
    m_print(u"✅ CleanupScheduler started"_s);
}

std::chrono::milliseconds CleanupScheduler::untilNextRun(const QDateTime& now, bool justRan)
{
    QDateTime target(now.date(), QTime(21, 0));
    // A timer may fire a little early: a run that ended within a second of 21:00 was this evening's run.
    constexpr qint64 kRunSlackMs = 1000;
    if (now > target || (justRan && now.msecsTo(target) <= kRunSlackMs))
        target = target.addDays(1); // the next evening's 21:00, also across a clock change
    return std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(target)));
}

void CleanupScheduler::scheduleDailyCleanup(bool justRan)
{
    const QDateTime now = m_clock.now();
    const std::chrono::milliseconds wait = untilNextRun(now, justRan);
    m_print(u"📅 Next cleanup scheduled at: "_s + now.addMSecs(wait.count()).toString(Qt::ISODate));
    m_print(u"⏰ Time until next cleanup: "_s + formatDuration(wait));
    if (!m_timer) {
        // One timer for the life of the scheduler: it is re-armed from its own run.
        m_timer = m_clock.createTimer();
        m_timer->setSingleShot(true);
        m_timer->setCallback([this] {
            spawn([](CleanupScheduler* self) -> QCoro::Task<> {
                co_await self->runCleanup(u"daily-9pm"_s);
                self->scheduleDailyCleanup(true);
            }(this), u"cleanup"_s);
        });
    }
    m_timer->start(wait);
}

QCoro::Task<> CleanupScheduler::runCleanup(QString source)
{
    m_print(u"🧹 Starting cleanup (source: "_s + source + u")..."_s);
    std::optional<QString> failure;
    QHash<QString, int> removed;
    QElapsedTimer elapsed;
    elapsed.start();
    try {
        removed = co_await m_cleanup();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure) {
        m_print(u"❌ Cleanup failed: "_s + *failure);
        co_return;
    }
    const qint64 ms = elapsed.elapsed();
    int total = 0;
    for (int count : removed)
        total += count;
    if (total < 1) {
        m_print(u"✅ Cleanup completed - no old tombstones found"_s);
        co_return;
    }
    m_print(u"✅ Cleanup completed in "_s + QString::number(ms) + u"ms"_s);
    m_print(u"   Total records deleted: "_s + QString::number(total));
    QStringList tables = syncedTableNames(); // in sync order, then any other name
    for (auto it = removed.begin(); it != removed.end(); ++it) {
        if (!tables.contains(it.key()))
            tables.append(it.key());
    }
    for (const QString& table : std::as_const(tables)) {
        if (removed.value(table) > 0)
            m_print(u"   - "_s + table + u": "_s + QString::number(removed.value(table)) + u" records"_s);
    }
}

QString CleanupScheduler::formatDuration(std::chrono::milliseconds duration)
{
    const qint64 totalSeconds = duration.count() / 1000;
    const qint64 hours = totalSeconds / 3600;
    const qint64 minutes = totalSeconds / 60 - 60 * hours;
    const qint64 seconds = totalSeconds - 60 * (totalSeconds / 60);
    if (hours > 0)
        return u"%1h %2m"_s.arg(hours).arg(minutes);
    if (minutes < 1)
        return u"%1s"_s.arg(seconds);
    return u"%1m %2s"_s.arg(minutes).arg(seconds);
}

} // namespace orvane
