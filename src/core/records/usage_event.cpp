#include "core/records/usage_event.h"

#include "core/records/field_readers.h"

#include <QJsonValue>

#include <algorithm>

namespace orvane {

namespace {

QJsonValue optionalJson(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

bool isGenericHost(const QString& appName)
{
    static const QString kHosts[] = {QStringLiteral("Godot Engine"), QStringLiteral("Unity"),
                                     QStringLiteral("Unreal Engine"), QStringLiteral("Java"), QStringLiteral("Python")};
    return std::any_of(std::begin(kHosts), std::end(kHosts),
                       [&appName](const QString& host) { return appName.contains(host, Qt::CaseInsensitive); });
}

} // namespace

QString UsageEvent::displayAppName() const
{
    const bool hasTitle = title && !title->isEmpty();
    if (appName && !appName->isEmpty())
        return isGenericHost(*appName) && hasTitle ? *title : *appName;
    return hasTitle ? *title : key;
}

QJsonObject UsageEvent::toJson() const
{
    return {{QStringLiteral("id"), optionalJson(id)},
            {QStringLiteral("platform"), platform},
            {QStringLiteral("device_id"), deviceId},
            {QStringLiteral("device_name"), optionalJson(deviceName)},
            {QStringLiteral("device_type"), optionalJson(deviceType)},
            {QStringLiteral("category"), category},
            {QStringLiteral("key"), key},
            {QStringLiteral("app_name"), optionalJson(appName)},
            {QStringLiteral("title"), optionalJson(title)},
            {QStringLiteral("type"), type},
            {QStringLiteral("start_time"), fields::isoUtc(startTime)},
            {QStringLiteral("end_time"), fields::isoUtc(endTime)},
            {QStringLiteral("duration_seconds"), std::max<qint64>(durationSeconds, 0)},
            {QStringLiteral("is_synced"), isSynced}};
}

} // namespace orvane
