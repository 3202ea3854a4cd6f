#include "core/records/ai_report.h"

#include "core/records/field_readers.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

std::optional<QJsonObject> parseHighlights(const QVariant& value)
{
    if (fields::isText(value)) {
        const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8());
        if (doc.isObject())
            return doc.object();
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::QVariantMap)
        return QJsonObject::fromVariantMap(value.toMap());
    if (value.typeId() == QMetaType::QJsonObject)
        return value.toJsonObject();
    return std::nullopt;
}

} // namespace

AiReport AiReport::fromMap(const QVariantMap& row)
{
    constexpr const char* kRecord = "AiReport";
    const auto number = [&row](const char* key) { return fields::integerOr(row.value(QLatin1String(key)), 0); };
    AiReport r;
    r.id = fields::requiredText(row, "id", kRecord);
    r.reportType = fields::requiredText(row, "report_type", kRecord);
    r.date = fields::requiredText(row, "date", kRecord);
    r.periodStart = number("period_start");
    r.periodEnd = number("period_end");
    r.title = fields::optionalText(row, "title", kRecord).value_or(QString());
    r.content = fields::optionalText(row, "content", kRecord).value_or(QString());
    r.highlights = parseHighlights(row.value(u"highlights"_s));
    r.deviceId = fields::optionalText(row, "device_id", kRecord);
    r.createdAt = number("created_at");
    r.updatedAt = number("updated_at");
    r.isDeleted = number("is_deleted");
    r.localUpdatedAt = number("local_updated_at");
    r.serverUpdatedAt = number("server_updated_at");
    return r;
}

} // namespace orvane
