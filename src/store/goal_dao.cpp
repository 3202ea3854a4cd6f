#include "store/goal_dao.h"

#include "core/clock.h"
#include "store/day_range.h"
#include "store/row_writer.h"
#include "store/sql.h"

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
    QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("description"), QStringLiteral("target_type"),
    QStringLiteral("metric_type"), QStringLiteral("metric_key"), QStringLiteral("target_minutes"),
    QStringLiteral("period"), QStringLiteral("is_active"), QStringLiteral("current_streak"),
    QStringLiteral("longest_streak"), QStringLiteral("sort_order"), QStringLiteral("created_at"),
    QStringLiteral("updated_at"), QStringLiteral("last_achieved_at")};
const QStringList kRecordColumns{QStringLiteral("id"), QStringLiteral("goal_id"), QStringLiteral("date"),
                                 QStringLiteral("actual_minutes"), QStringLiteral("target_minutes"),
                                 QStringLiteral("is_achieved"), QStringLiteral("created_at")};

} // namespace

QList<Goal> GoalDao::getAllGoals(bool activeOnly)
{
    QList<Goal> goals;
    const QString query = QStringLiteral("SELECT * FROM goals WHERE is_deleted = 0")
        + (activeOnly ? QStringLiteral(" AND is_active = 1") : QString())
        + QStringLiteral(" ORDER BY sort_order ASC, created_at DESC");
    for (const QVariantMap& row : sql::rows(m_db, query))
        goals.append(Goal::fromMap(row));
    return goals;
}

std::optional<Goal> GoalDao::getGoalById(const QString& id)
{
    const QList<QVariantMap> rows =
        sql::rows(m_db, QStringLiteral("SELECT * FROM goals WHERE id = ? AND is_deleted = 0 LIMIT 1"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return Goal::fromMap(rows.first());
}

QString GoalDao::insertGoal(const Goal& goal)
{
    return rowWriter::insertNew(m_db, QStringLiteral("goals"), kGoalColumns, goal.toMap(), m_clock.nowMs());
}

int GoalDao::updateGoal(const Goal& goal)
{
    if (!goal.id)
        return 0;
    return rowWriter::updateById(m_db, QStringLiteral("goals"), kGoalColumns, goal.toMap(), *goal.id, m_clock.nowMs());
}

int GoalDao::deleteGoal(const QString& id)
{
    return sql::execute(m_db, QStringLiteral("UPDATE goals SET is_deleted = 1, local_updated_at = ? WHERE id = ?"),
                        {m_clock.nowMs(), id});
}

void GoalDao::updateGoalSortOrder(const QString& id, qint64 sortOrder)
{
    sql::execute(m_db, QStringLiteral("UPDATE goals SET sort_order = ?, local_updated_at = ? WHERE id = ?"),
                 {sortOrder, m_clock.nowMs(), id});
}

void GoalDao::updateGoalStreak(const QString& id, qint64 currentStreak, qint64 longestStreak,
                               const std::optional<QDateTime>& lastAchievedAt)
{
    if (lastAchievedAt) {
        sql::execute(m_db,
                     QStringLiteral("UPDATE goals SET current_streak = ?, longest_streak = ?, last_achieved_at = ?, "
                                    "local_updated_at = ? WHERE id = ?"),
                     {currentStreak, longestStreak, lastAchievedAt->toMSecsSinceEpoch(), m_clock.nowMs(), id});
        return;
    }
    sql::execute(m_db,
                 QStringLiteral("UPDATE goals SET current_streak = ?, longest_streak = ?, local_updated_at = ? "
                                "WHERE id = ?"),
                 {currentStreak, longestStreak, m_clock.nowMs(), id});
}

QString GoalDao::insertGoalRecord(const GoalRecord& record)
{
    return rowWriter::insertNew(m_db, QStringLiteral("goal_records"), kRecordColumns, record.toMap(), m_clock.nowMs());
}

int GoalDao::updateGoalRecord(const GoalRecord& record)
{
    if (!record.id)
        return 0;
    return rowWriter::updateById(m_db, QStringLiteral("goal_records"), kRecordColumns, record.toMap(), *record.id,
                                 m_clock.nowMs());
}

std::optional<GoalRecord> GoalDao::getGoalRecordForDate(const QString& goalId, const QDate& day)
{
    const DayRange range = DayRange::of(day);
    const QList<QVariantMap> rows = sql::rows(
        m_db,
        QStringLiteral("SELECT * FROM goal_records WHERE goal_id = ? AND date >= ? AND date < ? AND is_deleted = 0 "
                       "LIMIT 1"),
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
                   QStringLiteral("SELECT * FROM goal_records WHERE goal_id = ? AND is_deleted = 0 AND date >= ? "
                                  "ORDER BY date DESC"),
                   {goalId, since.toMSecsSinceEpoch()}))
        records.append(GoalRecord::fromMap(row));
    return records;
}

} // namespace orvane
