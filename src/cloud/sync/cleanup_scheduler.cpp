#include "cloud/sync/cleanup_scheduler.h"

#include "core/clock.h"
#include "core/spawn.h"
#include "core/synced_table_names.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// The names among the synced tables in sync order, then any other name.
QStringList inSyncOrder(const QStringList& names)
{
    QStringList ordered;
    for (const QString& table : syncedTableNames()) {
        if (names.contains(table))
            ordered.append(table);
    }
    for (const QString& name : names) {
        if (!ordered.contains(name))
            ordered.append(name);
    }
    return ordered;
}

// The errors of the tables that failed, each with its tables in sync order: "database is locked (tasks, goals)".
QString failureText(const QHash<QString, QString>& failed)
{
    QStringList errors; // in the order first met
    QHash<QString, QStringList> tablesOf;
    for (const QString& table : inSyncOrder(failed.keys())) {
        const QString& error = failed[table];
        if (!tablesOf.contains(error))
            errors.append(error);
        tablesOf[error].append(table);
    }
    QStringList parts;
    for (const QString& error : std::as_const(errors))
        parts.append(error + u" ("_s + tablesOf[error].join(u", "_s) + u')');
    return parts.join(u"; "_s);
}

} // namespace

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
    TombstoneCleanup cleaned;
    QElapsedTimer elapsed;
    elapsed.start();
    try {
        cleaned = co_await m_cleanup();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure) {
        m_print(u"❌ Cleanup failed: "_s + *failure);
        co_return;
    }
    const qint64 ms = elapsed.elapsed();
    const QHash<QString, int>& removed = cleaned.removed;
    int total = 0;
    for (int count : removed)
        total += count;
    if (!cleaned.failed.isEmpty()) {
        // A table that could not be cleaned (a locked or full store) makes no completed cleanup, whatever the others did.
        m_print(u"❌ Cleanup failed: "_s + failureText(cleaned.failed));
        if (total < 1)
            co_return;
    } else if (total < 1) {
        m_print(u"✅ Cleanup completed - no old tombstones found"_s);
        co_return;
    } else {
        m_print(u"✅ Cleanup completed in "_s + QString::number(ms) + u"ms"_s);
    }
    m_print(u"   Total records deleted: "_s + QString::number(total));
    for (const QString& table : inSyncOrder(removed.keys())) {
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
