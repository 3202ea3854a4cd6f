#include "tracking/usage_spool.h"

#include "core/file_write.h"
#include "core/records/field_readers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr QFile::Permissions kPrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kPrivateFile = QFile::ReadOwner | QFile::WriteOwner;

std::runtime_error fileError(const QString& what, const QFile& file, const QString& why = {})
{
    const QString reason = why.isEmpty() ? file.errorString() : why;
    return std::runtime_error((what + u' ' + file.fileName() + u": "_s + reason).toStdString());
}

// A text field: absent or null gives the fallback; any other kind makes the line unreadable.
bool readText(const QJsonObject& object, const QString& key, std::optional<QString>& out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

bool readText(const QJsonObject& object, const QString& key, QString& out)
{
    std::optional<QString> text;
    if (!readText(object, key, text))
        return false;
    if (text)
        out = *text;
    return true;
}

std::optional<QDateTime> readTime(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    const std::optional<QDateTime> time = fields::isoDateTime(value.toString());
    if (!time)
        return std::nullopt;
    return time->toUTC();
}

bool endsInsideALine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0 || !file.seek(file.size() - 1))
        return false;
    char last = '\n';
    return file.getChar(&last) && last != '\n';
}

constexpr QStringView kDataIdField = u"data_id";

std::optional<UsageEvent> eventFromObject(const QJsonObject& object)
{
    UsageEvent event;
    event.platform = u"unknown"_s;
    event.deviceId = u"unknown-device"_s;
    event.category = u"app"_s;
    event.type = u"app"_s;
    if (!readText(object, u"platform"_s, event.platform) || !readText(object, u"device_id"_s, event.deviceId)
        || !readText(object, u"device_name"_s, event.deviceName)
        || !readText(object, u"device_type"_s, event.deviceType)
        || !readText(object, u"category"_s, event.category) || !readText(object, u"key"_s, event.key)
        || !readText(object, u"app_name"_s, event.appName) || !readText(object, u"title"_s, event.title)
        || !readText(object, u"type"_s, event.type))
        return std::nullopt;

    const std::optional<QDateTime> start = readTime(object, u"start_time"_s);
    const std::optional<QDateTime> end = readTime(object, u"end_time"_s);
    if (!start || !end)
        return std::nullopt;
    event.startTime = *start;
    event.endTime = *end;

    const QJsonValue duration = object.value(u"duration_seconds"_s);
    if (duration.isDouble())
        event.durationSeconds = qint64(std::trunc(duration.toDouble()));
    else if (!duration.isUndefined() && !duration.isNull())
        return std::nullopt;
    return event;
}

} // namespace

UsageSpool::UsageSpool(QString path) : m_path(std::move(path)), m_asidePath(m_path + u".replaying"_s)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, kPrivateFolder);
}

QString UsageSpool::defaultPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/spool"_s;
    return folder + u"/usage_events_spool.jsonl"_s;
}

void UsageSpool::append(const QList<UsageEvent>& events, const QString& dataId) const
{
    if (events.isEmpty())
        return;
    // A line cut short (a kill while writing) would swallow the first new line: that one starts afresh.
    QByteArray lines = endsInsideALine(m_path) ? "\n" : "";
    for (const UsageEvent& event : events) {
        QJsonObject line = event.toJson();
        if (!dataId.isEmpty())
            line.insert(kDataIdField, dataId);
        lines += QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    }

    QFile file(m_path);
    const bool created = !file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw fileError(u"Cannot open"_s, file);
    if (created)
        file.setPermissions(kPrivateFile);
    const qint64 sizeBefore = file.size();
    QString why;
    if (!writeWhole(file, lines, &why)) {
        const std::runtime_error error = fileError(u"Cannot write"_s, file, why);
        // A full disk takes part of the lines: they go, as the caller keeps the whole batch and tries again.
        file.resize(sizeBefore);
        throw error;
    }
}

qsizetype UsageSpool::replay(const Writer& writer, const LocalDataId& data) const
{
    qsizetype dropped = 0;
    // A file left aside by a replay that was interrupted goes first.
    if (QFile::exists(m_asidePath))
        dropped += replayAside(writer, data);
    if (!QFile::exists(m_path))
        return dropped;
    QFile spool(m_path);
    if (!spool.rename(m_asidePath))
        throw fileError(u"Cannot move aside"_s, spool);
    return dropped + replayAside(writer, data);
}

qsizetype UsageSpool::replayAside(const Writer& writer, const LocalDataId& data) const
{
    QFile file(m_asidePath);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(u"Cannot read"_s, file);
    QList<UsageEvent> events;
    qsizetype ofOtherData = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject())
            continue;
        std::optional<UsageEvent> event = eventFromObject(document.object());
        if (!event)
            continue;
        const QJsonValue id = document.object().value(kDataIdField);
        if (id.isUndefined() ? event->startTime.toMSecsSinceEpoch() < data.clearedAtMs : id.toString() != data.id)
            ++ofOtherData;
        else
            events.append(std::move(*event));
    }
    file.close();

    if (!events.isEmpty()) {
        try {
            writer(events);
        } catch (const std::exception&) {
            append(events, data.id);
        }
    }
    file.remove();
    return ofOtherData;
}

} // namespace orvane
