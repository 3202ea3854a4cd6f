#include "store/goal_dao.h"

#include "core/clock.h"
#include "store/day_range.h"
#include "store/row_writer.h"
#include "store/savepoint.h"
#include "store/sql.h"

using namespace Qt::StringLiterals;

namespace orvane {

GoalDao::GoalDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void GoalDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS goals (id TEXT PRIMARY KEY, title TEXT NOT NULL, description TEXT, "
        "target_type TEXT DEFAULT 'increase', metric_type TEXT DEFAULT 'category', metric_key TEXT, "
        "target_minutes INTEGER NOT NULL DEFAULT 60, period TEXT DEFAULT 'daily', is_active INTEGER DEFAULT 1, "
        "current_streak INTEGER DEFAULT 0, longest_streak INTEGER DEFAULT 0, sort_order INTEGER DEFAULT 0, "
        "created_at INTEGER NOT NULL, updated_at INTEGER, last_achieved_at INTEGER, "
        + std::string(sql::kSyncColumns) + ")");
    db.exec("CREATE TABLE IF NOT EXISTS goal_records (id TEXT PRIMARY KEY, goal_id TEXT NOT NULL, date INTEGER NOT NULL, "
        "actual_minutes INTEGER NOT NULL DEFAULT 0, target_minutes INTEGER NOT NULL DEFAULT 0, "
        "is_achieved INTEGER DEFAULT 0, created_at INTEGER NOT NULL, " + std::string(sql::kSyncColumns) + ")");
}

namespace {

const QStringList kGoalColumns{
    u"id"_s, u"title"_s, u"description"_s, u"target_type"_s,
    u"metric_type"_s, u"metric_key"_s, u"target_minutes"_s,
    u"period"_s, u"is_active"_s, u"current_streak"_s,
    u"longest_streak"_s, u"sort_order"_s, u"created_at"_s,
    u"updated_at"_s, u"last_achieved_at"_s};
const QStringList kRecordColumns{u"id"_s, u"goal_id"_s, u"date"_s,
                                 u"actual_minutes"_s, u"target_minutes"_s,
                                 u"is_achieved"_s, u"created_at"_s};

} // namespace

QList<Goal> GoalDao::getAllGoals(bool activeOnly)
{
    QList<Goal> goals;
    const QString query = u"SELECT * FROM goals WHERE is_deleted = 0"_s
        + (activeOnly ? u" AND is_active = 1"_s : QString())
        + u" ORDER BY sort_order ASC, created_at DESC"_s;
    for (const QVariantMap& row : sql::rows(m_db, query))
        goals.append(Goal::fromMap(row));
    return goals;
}

std::optional<Goal> GoalDao::getGoalById(const QString& id)
{
    const QList<QVariantMap> rows =
        sql::rows(m_db, u"SELECT * FROM goals WHERE id = ? AND is_deleted = 0 LIMIT 1"_s, {id});
    if (rows.isEmpty())
        return std::nullopt;
    return Goal::fromMap(rows.first());
}

QString GoalDao::insertGoal(const Goal& goal)
{
    return rowWriter::insertNew(m_db, u"goals"_s, kGoalColumns, goal.toMap(), m_clock.nowMs());
}

int GoalDao::updateGoal(const Goal& goal)
{
    if (!goal.id)
        return 0;
    return rowWriter::updateById(m_db, u"goals"_s, kGoalColumns, goal.toMap(), *goal.id, m_clock.nowMs());
}

int GoalDao::deleteGoal(const QString& id)
{
    return sql::execute(m_db, u"UPDATE goals SET is_deleted = 1, local_updated_at = ? WHERE id = ?"_s,
                        {m_clock.nowMs(), id});
}

void GoalDao::updateGoalSortOrder(const QString& id, qint64 sortOrder)
{
    sql::execute(m_db, u"UPDATE goals SET sort_order = ?, local_updated_at = ? WHERE id = ?"_s,
                 {sortOrder, m_clock.nowMs(), id});
}

void GoalDao::reorderGoals(const QStringList& ids)
{
    Savepoint writes(m_db, "goal_order");
    const qint64 now = m_clock.nowMs();
    for (qsizetype i = 0; i < ids.size(); ++i)
        sql::execute(m_db, u"UPDATE goals SET sort_order = ?, local_updated_at = ? WHERE id = ?"_s,
                     {static_cast<qint64>(i), now, ids[i]});
    writes.release();
}

void GoalDao::updateGoalStreak(const QString& id, qint64 currentStreak, qint64 longestStreak,
                               const std::optional<QDateTime>& lastAchievedAt)
{
    if (lastAchievedAt) {
        sql::execute(m_db,
                     u"UPDATE goals SET current_streak = ?, longest_streak = ?, last_achieved_at = ?, "
                      "local_updated_at = ? WHERE id = ?"_s,
                     {currentStreak, longestStreak, lastAchievedAt->toMSecsSinceEpoch(), m_clock.nowMs(), id});
        return;
    }
    sql::execute(m_db,
                 u"UPDATE goals SET current_streak = ?, longest_streak = ?, local_updated_at = ? "
                  "WHERE id = ?"_s,
                 {currentStreak, longestStreak, m_clock.nowMs(), id});
}

int GoalDao::moveCategoryGoals(const QString& fromTypeId, const QString& toTypeId)
{
    const QList<QVariantMap> rows = sql::rows(
        m_db, u"SELECT * FROM goals WHERE is_deleted = 0 AND metric_type = 'category' AND metric_key IS NOT NULL"_s);
    Savepoint writes(m_db, "move_category_goals");
    const qint64 now = m_clock.nowMs();
    int moved = 0;
    for (const QVariantMap& row : rows) {
        Goal goal = Goal::fromMap(row);
        const QStringList ids = goal.metricKey->split(u',', Qt::SkipEmptyParts);
        if (!ids.contains(fromTypeId))
            continue;
        QStringList kept;
        for (const QString& id : ids) {
            const QString& measured = id == fromTypeId ? toTypeId : id;
            if (!kept.contains(measured))
                kept.append(measured);
        }
        goal.metricKey = kept.join(u',');
        goal.updatedAt = QDateTime::fromMSecsSinceEpoch(now, Qt::UTC);
        moved += updateGoal(goal);
    }
    writes.release();
    return moved;
}

QString GoalDao::insertGoalRecord(const GoalRecord& record)
{
    return rowWriter::insertNew(m_db, u"goal_records"_s, kRecordColumns, record.toMap(), m_clock.nowMs());
}

int GoalDao::updateGoalRecord(const GoalRecord& record)
{
    if (!record.id)
        return 0;
    return rowWriter::updateById(m_db, u"goal_records"_s, kRecordColumns, record.toMap(), *record.id,
                                 m_clock.nowMs());
}

std::optional<GoalRecord> GoalDao::getGoalRecordForDate(const QString& goalId, const QDate& day)
{
    const DayRange range = DayRange::of(day);
    const QList<QVariantMap> rows = sql::rows(
        m_db,
        u"SELECT * FROM goal_records WHERE goal_id = ? AND date >= ? AND date < ? AND is_deleted = 0 "
         "LIMIT 1"_s,
        {goalId, range.start, range.end});
    if (rows.isEmpty())
        return std::nullopt;
    return GoalRecord::fromMap(rows.first());
}

QList<GoalRecord> GoalDao::getGoalRecords(const QString& goalId, const QDateTime& since)
{
    QList<GoalRecord> records;
    for (const QVariantMap& row :
         sql::rows(m_db,
                   u"SELECT * FROM goal_records WHERE goal_id = ? AND is_deleted = 0 AND date >= ? "
                    "ORDER BY date DESC"_s,
                   {goalId, since.toMSecsSinceEpoch()}))
        records.append(GoalRecord::fromMap(row));
    return records;
}

} // namespace orvane
