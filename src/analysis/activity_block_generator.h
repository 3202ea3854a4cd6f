#pragma once

#include "core/records/activity_block.h"
#include "core/records/task_session.h"
#include "core/records/tasks.h"
#include "core/records/usage_event.h"
#include "core/records/usage_type.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

class Clock;
class DatabaseWorker;
class SqliteService;

// Turns one local day's usage events into that day's activity blocks: spans of focused work labelled with the
// usage category that dominated them, and the breaks between them. Block ids derive from the owner, the day
// and the block's start, so that every run and every device gives the same block the same id; blocks the cloud
// has enriched keep their label and description.
class ActivityBlockGenerator final {
public:
    using UserIdSource = std::function<QString()>; // the signed-in user's id, empty when signed out

    ActivityBlockGenerator(DatabaseWorker& store, const Clock& clock, UserIdSource currentUserId = {});

    // Rebuilds the blocks of the local day of `day` in one job; returns the blocks written (new or changed), by
    // start. Never throws: a failure is logged and gives an empty list.
    QCoro::Task<QList<ActivityBlock>> generateForDate(QDateTime day);

    // A block as the generator cuts it, before ids and stored state are applied.
    struct RawBlock {
        qint64 start = 0;
        qint64 end = 0;
        std::optional<QString> usageTypeId;
        QString label;
        QString blockType = u"activity"_s;
        QStringList apps; // distinct, first seen first
        QStringList titles;
    };
    struct Session {
        qint64 start = 0;
        qint64 end = 0;
        QList<const UsageEvent*> events; // by start
    };

    // The cutting steps, exposed for direct tests and the benchmark. `nowMs` ends running task sessions.
    static QList<Session> detectSessions(const QList<UsageEvent>& events);
    static QList<RawBlock> buildRawBlocks(const QList<Session>& sessions, const QList<TaskSession>& taskSessions,
                                          const QHash<QString, UsageType>& typesById, qint64 nowMs);
    static QString blockId(const QString& owner, const QString& date, qint64 startMs);

    static constexpr qint64 kSessionGapMs = 900'000;
    static constexpr qint64 kWindowMs = 300'000;
    static constexpr qint64 kMinActivityMs = 120'000;

private:
    // What one run did, for the log written on the caller's thread.
    struct Outcome {
        QList<ActivityBlock> changed;
        qsizetype eventCount = 0;
        qsizetype sessionCount = 0;
        qsizetype blockCount = 0;
        qsizetype unchanged = 0;
        qsizetype staleCount = 0;
    };
    // The reads and writes of one day, run as one job on the worker.
    static Outcome generate(SqliteService& store, const QDate& date, const QString& dateText, const QString& owner,
                            const std::optional<QString>& deviceId, qint64 now);

    DatabaseWorker& m_store;
    const Clock& m_clock;
    UserIdSource m_currentUserId;
};

} // namespace orvane
