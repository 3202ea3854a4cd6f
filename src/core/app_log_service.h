#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace orvane {

struct UsageEvent;

// Ordered key/value data of one log line; written as a compact JSON object in insertion order.
using LogData = QList<std::pair<QString, QJsonValue>>;

// What a limit log line needs of a rule: its key and its daily limit.
struct LimitRuleSummary {
    QString appKey;
    int dailyLimitMinutes = 0;
};

// The diagnostic log "usage_events.log" in the data folder. Callers never wait and never see a failure:
// each line is formatted at once and appended, in call order, by one background writer.
class AppLogService final {
public:
    AppLogService() = delete;

    static void add(const QString& message, const QString& category);
    static void add(const QString& message, const QString& category, const LogData& data);

    static void logSystem(const QString& message);
    static void logSystem(const QString& message, const LogData& details);
    static void logSync(const QString& message, std::optional<qint64> count = {},
                        const std::optional<QString>& error = {}, const std::optional<QString>& table = {});
    static void logAuth(const QString& message, const std::optional<QString>& userId = {});
    static void logLimit(const QString& message, const LogData& extra = {},
                         const std::optional<QString>& appKey = {},
                         const std::optional<LimitRuleSummary>& rule = {});
    // One line per stored event, all handed over at once.
    static void logEvents(const QList<UsageEvent>& events);

    // The exact text of one line (without the trailing line feed), as the writer appends it.
    static QString formatLine(const QDateTime& at, const QString& category, const QString& message,
                              const std::optional<LogData>& data);
    static QString encodeData(const LogData& data);

    // Blocks until every line handed over so far is on disk (exit path and tests).
    static void waitForWrites();
    // Forgets the cached file location, so that the next line looks it up again (tests change HOME).
    static void resetLocation();
    static QString currentLogPath();

    static constexpr qint64 kMaxFileBytes = 5'242'880;
};

} // namespace orvane
