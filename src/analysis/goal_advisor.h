#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

class Clock;
class DeepSeekService;
class BoundStore;
class DatabaseWorker;
class SqliteService;

// One goal proposed by the AI, ready to be offered for creation.
struct GoalSuggestion {
    QString title;
    std::optional<QString> description;
    QString targetType = u"increase"_s;
    QString metricType = u"total"_s;
    std::optional<QString> metricKey;
    qint64 targetMinutes = 60;
    QString period = u"daily"_s;
    QString reason;

    // Absent or null fields take the defaults above; a field of another type throws std::runtime_error.
    static GoalSuggestion fromMap(const QJsonObject& map);
};

// Sums up the last seven days of application use and asks the AI proxy for goals to suggest.
class GoalAdvisor final {
public:
    GoalAdvisor(DatabaseWorker& store, DeepSeekService& ai, const Clock& clock);

    // Never throws; an empty list when there is no use to judge or anything fails.
    QCoro::Task<QList<GoalSuggestion>> suggestGoals();

    // The user prompt for the week's use, read in one job; empty when no application was used for more than a
    // minute.
    QCoro::Task<QString> usagePrompt();

private:
    QCoro::Task<QString> usagePrompt(BoundStore store);
    static QString usagePrompt(SqliteService& store, qint64 start, qint64 end);

    DatabaseWorker& m_store;
    DeepSeekService& m_ai;
    const Clock& m_clock;
};

} // namespace orvane
