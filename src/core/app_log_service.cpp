#include "core/app_log_service.h"

#include "core/records/usage_event.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

const QString kLogFileName = u"usage_events.log"_s;

QString locateLogFile()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        return {};
    QDir().mkpath(dir);
    return dir + u'/' + kLogFileName;
}

// The log file, kept open between lines. Each batch of lines costs one look at the path (the file may have been
// moved or removed meanwhile) and one write; the file is set aside as ".bak" once it passes the size limit.
class LogFile final {
public:
    void close()
    {
        m_file.close();
        m_path.clear();
    }

    void append(const QString& path, const QByteArray& lines)
    {
        if (path.isEmpty())
            return;
        if (m_path != path || !QFileInfo::exists(path))
            reopen(path);
        if (m_file.isOpen() && m_file.size() > AppLogService::kMaxFileBytes) {
            m_file.close();
            const QString backup = path + u".bak"_s;
            QFile::remove(backup);
            if (!QFile::rename(path, backup))
                return;
            reopen(path);
        }
        if (!m_file.isOpen())
            return;
        m_file.write(lines);
        m_file.flush();
    }

private:
    void reopen(const QString& path)
    {
        m_file.close();
        m_path = path;
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
            m_path.clear();
    }

    QFile m_file;
    QString m_path;
};

QJsonValue optionalText(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

LogData eventData(const UsageEvent& event)
{
    return {{u"key"_s, event.key},
            {u"appName"_s, optionalText(event.appName)},
            {u"title"_s, optionalText(event.title)},
            {u"duration"_s, QJsonValue(event.durationSeconds)},
            {u"category"_s, event.category},
            {u"platform"_s, event.platform}};
}

// A line as handed over: formatted on the writer's thread, so that a caller pays only for a copy. A recorded
// event's data is built there too, from the event itself.
struct PendingLine {
    qint64 atMs;
    QString category;
    QString message;
    std::variant<std::monostate, LogData, UsageEvent> data;

    QByteArray format() const
    {
        std::optional<LogData> fields;
        if (const auto* given = std::get_if<LogData>(&data))
            fields = *given;
        else if (const auto* event = std::get_if<UsageEvent>(&data))
            fields = eventData(*event);
        return AppLogService::formatLine(QDateTime::fromMSecsSinceEpoch(atMs), category, message, fields).toUtf8()
            + '\n';
    }
};

// One background thread that appends lines in the order they were handed over.
class LogWriter final {
public:
    LogWriter() : m_thread([this] { run(); }) {}

    ~LogWriter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void enqueue(std::vector<PendingLine> lines)
    {
        {
            std::lock_guard lock(m_mutex);
            std::move(lines.begin(), lines.end(), std::back_inserter(m_queue));
        }
        m_wake.notify_all();
    }

    void waitUntilIdle()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_queue.empty() && !m_writing; });
    }

    void resetLocation()
    {
        waitUntilIdle();
        std::lock_guard lock(m_mutex);
        m_path.reset();
        m_closeFile = true;
    }

    QString path()
    {
        std::lock_guard lock(m_mutex);
        if (!m_path)
            m_path = locateLogFile();
        return *m_path;
    }

private:
    void run()
    {
        LogFile file; // touched only by this thread
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return; // stopping, and everything is written
            // Everything queued so far goes out in one write.
            std::deque<PendingLine> pending;
            pending.swap(m_queue);
            m_writing = true;
            if (!m_path)
                m_path = locateLogFile();
            const QString path = *m_path;
            const bool closeFirst = std::exchange(m_closeFile, false);
            lock.unlock();
            QByteArray lines;
            for (const PendingLine& line : pending)
                lines += line.format();
            if (closeFirst)
                file.close();
            file.append(path, lines);
            lock.lock();
            m_writing = false;
            if (m_queue.empty())
                m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<PendingLine> m_queue;
    std::optional<QString> m_path;
    bool m_writing = false;
    bool m_stopping = false;
    bool m_closeFile = false;
    std::thread m_thread;
};

LogWriter& writer()
{
    static LogWriter instance;
    return instance;
}

QString encodeValue(const QJsonValue& value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // Scalars and arrays: encode inside an array and strip the brackets.
    const QJsonArray wrapper{value};
    const QByteArray json = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

void write(const QString& category, const QString& message, const std::optional<LogData>& data)
{
    std::vector<PendingLine> line;
    line.push_back({QDateTime::currentMSecsSinceEpoch(), category, message, {}});
    if (data)
        line.back().data = *data;
    writer().enqueue(std::move(line));
}

} // namespace

QString AppLogService::encodeData(const LogData& data)
{
    QString out = u"{"_s;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i > 0)
            out += u',';
        out += encodeValue(QJsonValue(data[i].first));
        out += u':';
        out += encodeValue(data[i].second);
    }
    out += u'}';
    return out;
}

QString AppLogService::formatLine(const QDateTime& at, const QString& category, const QString& message,
                                  const std::optional<LogData>& data)
{
    QString line = u'[' + at.toString(Qt::ISODateWithMs) + u"] ["_s + category + u"] "_s
        + message;
    if (data)
        line += u" | "_s + encodeData(*data);
    return line;
}

void AppLogService::add(const QString& message, const QString& category)
{
    write(category, message, std::nullopt);
}

void AppLogService::add(const QString& message, const QString& category, const LogData& data)
{
    write(category, message, data);
}

void AppLogService::logSystem(const QString& message)
{
    write(u"system"_s, message, std::nullopt);
}

void AppLogService::logSystem(const QString& message, const LogData& details)
{
    write(u"system"_s, message, details);
}

void AppLogService::logSync(const QString& message, std::optional<qint64> count, const std::optional<QString>& error,
                            const std::optional<QString>& table)
{
    LogData data;
    if (count)
        data.append({u"count"_s, QJsonValue(*count)});
    if (error)
        data.append({u"error"_s, *error});
    if (table)
        data.append({u"table"_s, *table});
    write(u"sync"_s, message, data);
}

void AppLogService::logAuth(const QString& message, const std::optional<QString>& userId)
{
    LogData data;
    if (userId)
        data.append({u"uid"_s, *userId});
    write(u"auth"_s, message, data);
}

void AppLogService::logLimit(const QString& message, const LogData& extra, const std::optional<QString>& appKey,
                             const std::optional<LimitRuleSummary>& rule)
{
    LogData data;
    const auto set = [&data](const QString& key, const QJsonValue& value) {
        for (auto& entry : data) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        data.append({key, value});
    };
    if (rule) {
        set(u"key"_s, rule->appKey);
        set(u"limit"_s, rule->dailyLimitMinutes);
    }
    if (appKey)
        set(u"key"_s, *appKey);
    for (const auto& [key, value] : extra)
        set(key, value);
    write(u"limit"_s, message, data);
}

void AppLogService::logEvents(const QList<UsageEvent>& events)
{
    if (events.isEmpty())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString category = u"event"_s;
    const QString message = u"New Event Captured"_s;
    std::vector<PendingLine> lines;
    lines.reserve(events.size());
    for (const UsageEvent& event : events)
        lines.push_back({now, category, message, event});
    writer().enqueue(std::move(lines));
}

void AppLogService::waitForWrites()
{
    writer().waitUntilIdle();
}

void AppLogService::resetLocation()
{
    writer().resetLocation();
}

QString AppLogService::currentLogPath()
{
    return writer().path();
}

} // namespace orvane
