#include "core/records/activity_block.h"

#include "core/records/field_readers.h"

#include <QJsonArray>
#include <QJsonDocument>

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
    b.apps = parseJsonList(row.value(QStringLiteral("apps")));
    b.titles = parseJsonList(row.value(QStringLiteral("titles")));
    b.blockType = fields::optionalText(row, "block_type", kRecord).value_or(QStringLiteral("activity"));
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
        {QStringLiteral("id"), id},
        {QStringLiteral("date"), date},
        {QStringLiteral("start_time"), startTime},
        {QStringLiteral("end_time"), endTime},
        {QStringLiteral("duration_seconds"), durationSeconds},
        {QStringLiteral("usage_type_id"), fields::nullable(usageTypeId)},
        {QStringLiteral("task_id"), fields::nullable(taskId)},
        {QStringLiteral("task_name"), fields::nullable(taskName)},
        {QStringLiteral("label"), label},
        {QStringLiteral("description"), fields::nullable(description)},
        {QStringLiteral("apps"), jsonList(apps)},
        {QStringLiteral("titles"), jsonList(titles)},
        {QStringLiteral("block_type"), blockType},
        {QStringLiteral("is_ai_enriched"), isAiEnriched ? 1 : 0},
        {QStringLiteral("device_id"), fields::nullable(deviceId)},
        {QStringLiteral("created_at"), createdAt},
        {QStringLiteral("updated_at"), updatedAt},
        {QStringLiteral("is_deleted"), isDeleted},
        {QStringLiteral("local_updated_at"), localUpdatedAt},
        {QStringLiteral("server_updated_at"), serverUpdatedAt},
    };
}

} // namespace orvane
