#include "core/records/notice.h"

#include "core/records/field_readers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

QString noticeTypeName(NoticeType type)
{
    switch (type) {
    case NoticeType::forcedUpgrade:
        return u"NoticeType.forcedUpgrade"_s;
    case NoticeType::whatsNew:
        return u"NoticeType.whatsNew"_s;
    case NoticeType::tip:
        return u"NoticeType.tip"_s;
    case NoticeType::maintenance:
        return u"NoticeType.maintenance"_s;
    case NoticeType::announcement:
        break;
    }
    return u"NoticeType.announcement"_s;
}

NoticeType noticeTypeFromBackend(const QString& type)
{
    if (type == QLatin1String("forced_upgrade"))
        return NoticeType::forcedUpgrade;
    if (type == QLatin1String("whats_new"))
        return NoticeType::whatsNew;
    if (type == QLatin1String("tip"))
        return NoticeType::tip;
    if (type == QLatin1String("maintenance"))
        return NoticeType::maintenance;
    return NoticeType::announcement;
}

std::optional<QStringList> Notice::parseJsonList(const QJsonValue& value)
{
    QJsonArray array;
    if (value.isArray()) {
        array = value.toArray();
    } else if (value.isString()) {
        const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8());
        if (!doc.isArray())
            return std::nullopt;
        array = doc.array();
    } else {
        return std::nullopt;
    }
    QStringList texts;
    for (const QJsonValue& element : array)
        texts.append(element.isString() ? element.toString() : element.toVariant().toString());
    return texts;
}

Notice Notice::fromJson(const QJsonObject& row)
{
    const QVariantMap map = row.toVariantMap();
    Notice notice;
    notice.id = fields::requiredText(map, "id", "Notice");
    notice.type = noticeTypeFromBackend(fields::requiredText(map, "type", "Notice"));
    notice.title = fields::requiredText(map, "title", "Notice");
    notice.body = fields::requiredText(map, "body", "Notice");
    notice.actionUrl = fields::optionalText(map, "action_url", "Notice");
    notice.actionLabel = fields::optionalText(map, "action_label", "Notice");
    notice.imageUrl = fields::optionalText(map, "image_url", "Notice");
    notice.targetMinVersion = fields::optionalText(map, "target_min_version", "Notice");
    notice.targetMaxVersion = fields::optionalText(map, "target_max_version", "Notice");

    const QJsonValue dismissible = row.value(QLatin1String("is_dismissible"));
    notice.isDismissible = dismissible.isUndefined() || dismissible.isNull()
        || fields::flag(dismissible.toVariant());

    const QJsonValue priority = row.value(QLatin1String("priority"));
    if (!priority.isUndefined() && !priority.isNull() && !priority.isDouble())
        throw std::runtime_error("Notice.priority must be a number");

    notice.targetPlatforms = parseJsonList(row.value(QLatin1String("target_platforms")));
    return notice;
}

} // namespace orvane
