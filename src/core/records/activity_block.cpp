#include "core/records/activity_block.h"

#include "core/records/field_readers.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

QStringList parseJsonList(const QVariant& value)
{
    if (!fields::isText(value))
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8());
    QStringList texts;
    for (const QJsonValue& element : doc.array())
        texts.append(element.isString() ? element.toString() : element.toVariant().toString());
    return texts;
}

QString jsonList(const QStringList& texts)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

} // namespace

ActivityBlock ActivityBlock::fromMap(const QVariantMap& row)
{
    constexpr const char* kRecord = "ActivityBlock";
    const auto number = [&row](const char* key) { return fields::integerOr(row.value(QLatin1String(key)), 0); };
    ActivityBlock b;
    b.id = fields::requiredText(row, "id", kRecord);
    b.date = fields::requiredText(row, "date", kRecord);
    b.startTime = number("start_time");
    b.endTime = number("end_time");
    b.durationSeconds = number("duration_seconds");
    b.usageTypeId = fields::optionalText(row, "usage_type_id", kRecord);
    b.taskId = fields::optionalText(row, "task_id", kRecord);
    b.taskName = fields::optionalText(row, "task_name", kRecord);
    b.label = fields::optionalText(row, "label", kRecord).value_or(QString());
    b.description = fields::optionalText(row, "description", kRecord);
    b.apps = parseJsonList(row.value(u"apps"_s));
    b.titles = parseJsonList(row.value(u"titles"_s));
    b.blockType = fields::optionalText(row, "block_type", kRecord).value_or(u"activity"_s);
    b.isAiEnriched = number("is_ai_enriched") == 1;
    b.deviceId = fields::optionalText(row, "device_id", kRecord);
    b.createdAt = number("created_at");
    b.updatedAt = number("updated_at");
    b.isDeleted = number("is_deleted");
    b.localUpdatedAt = number("local_updated_at");
    b.serverUpdatedAt = number("server_updated_at");
    return b;
}

QVariantMap ActivityBlock::toMap() const
{
    return {
        {u"id"_s, id},
        {u"date"_s, date},
        {u"start_time"_s, startTime},
        {u"end_time"_s, endTime},
        {u"duration_seconds"_s, durationSeconds},
        {u"usage_type_id"_s, fields::nullable(usageTypeId)},
        {u"task_id"_s, fields::nullable(taskId)},
        {u"task_name"_s, fields::nullable(taskName)},
        {u"label"_s, label},
        {u"description"_s, fields::nullable(description)},
        {u"apps"_s, jsonList(apps)},
        {u"titles"_s, jsonList(titles)},
        {u"block_type"_s, blockType},
        {u"is_ai_enriched"_s, isAiEnriched ? 1 : 0},
        {u"device_id"_s, fields::nullable(deviceId)},
        {u"created_at"_s, createdAt},
        {u"updated_at"_s, updatedAt},
        {u"is_deleted"_s, isDeleted},
        {u"local_updated_at"_s, localUpdatedAt},
        {u"server_updated_at"_s, serverUpdatedAt},
    };
}

} // namespace orvane
