#include "core/records/usage_event.h"

#include "core/records/field_readers.h"

#include <QJsonValue>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QJsonValue optionalJson(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

bool isGenericHost(const QString& appName)
{
    static const QString kHosts[] = {u"Godot Engine"_s, u"Unity"_s,
                                     u"Unreal Engine"_s, u"Java"_s, u"Python"_s};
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
    return {{u"id"_s, optionalJson(id)},
            {u"platform"_s, platform},
            {u"device_id"_s, deviceId},
            {u"device_name"_s, optionalJson(deviceName)},
            {u"device_type"_s, optionalJson(deviceType)},
            {u"category"_s, category},
            {u"key"_s, key},
            {u"app_name"_s, optionalJson(appName)},
            {u"title"_s, optionalJson(title)},
            {u"type"_s, type},
            {u"start_time"_s, fields::isoUtc(startTime)},
            {u"end_time"_s, fields::isoUtc(endTime)},
            {u"duration_seconds"_s, std::max<qint64>(durationSeconds, 0)},
            {u"is_synced"_s, isSynced}};
}

} // namespace orvane
