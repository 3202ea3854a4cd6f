#include "core/records/tasks.h"

#include "core/records/field_readers.h"

namespace orvane {

Tasks Tasks::fromMap(const QVariantMap& row)
{
    constexpr const char* kRecord = "Tasks";
    const auto value = [&row](const char* key) { return row.value(QLatin1String(key)); };
    const auto text = [&row](const char* key) { return fields::optionalText(row, key, kRecord); };
    Tasks t;
    t.id = fields::anyText(value("id"));
    t.userId = text("user_id");
    t.title = fields::requiredText(row, "title", kRecord);
    t.description = text("description");
    t.parentId = fields::anyText(value("parent_id"));
    t.categoryId = text("category_id");
    t.taskType = text("task_type").value_or(QStringLiteral("todo"));
    t.status = text("status").value_or(QStringLiteral("pending"));
    t.priority = fields::integer(value("priority"));
    t.startTime = fields::dateTime(value("start_time"));
    t.lastResumeTime = fields::dateTime(value("last_resume_time"));
    t.endTime = fields::dateTime(value("end_time"));
    t.dueDate = fields::dateTime(value("due_date"));
    t.estimatedDurationSeconds = fields::integer(value("estimated_duration_seconds"));
    t.actualDurationSeconds = fields::integer(value("actual_duration_seconds"));
    t.color = text("color");
    t.icon = text("icon");
    t.createdAt = fields::dateTimeOr0(value("created_at"));
    t.updatedAt = fields::dateTime(value("updated_at"));
    t.completedAt = fields::dateTime(value("completed_at"));
    t.isArchived = fields::flag(value("is_archived"));
    t.isLocked = fields::flag(value("is_locked"));
    t.tags = text("tags");
    return t;
}

QVariantMap Tasks::toMap() const
{
    return {
        {QStringLiteral("id"), fields::nullable(id)},
        {QStringLiteral("title"), title},
        {QStringLiteral("description"), fields::nullable(description)},
        {QStringLiteral("parent_id"), fields::nullable(parentId)},
        {QStringLiteral("category_id"), fields::nullable(categoryId)},
        {QStringLiteral("task_type"), taskType},
        {QStringLiteral("status"), status},
        {QStringLiteral("priority"), fields::nullable(priority)},
        {QStringLiteral("start_time"), fields::msOrNull(startTime)},
        {QStringLiteral("last_resume_time"), fields::msOrNull(lastResumeTime)},
        {QStringLiteral("end_time"), fields::msOrNull(endTime)},
        {QStringLiteral("due_date"), fields::msOrNull(dueDate)},
        {QStringLiteral("estimated_duration_seconds"), fields::nullable(estimatedDurationSeconds)},
        {QStringLiteral("actual_duration_seconds"), fields::nullable(actualDurationSeconds)},
        {QStringLiteral("color"), fields::nullable(color)},
        {QStringLiteral("icon"), fields::nullable(icon)},
        {QStringLiteral("created_at"), createdAt.toMSecsSinceEpoch()},
        {QStringLiteral("updated_at"), fields::msOrNull(updatedAt)},
        {QStringLiteral("completed_at"), fields::msOrNull(completedAt)},
        {QStringLiteral("is_archived"), isArchived ? 1 : 0},
        {QStringLiteral("is_locked"), isLocked ? 1 : 0},
        {QStringLiteral("tags"), fields::nullable(tags)},
    };
}

bool Tasks::isGeneral() const
{
    return taskType == QLatin1String("todo")
        && (title == QLatin1String("General") || title.startsWith(QLatin1String("General ")));
}

} // namespace orvane
