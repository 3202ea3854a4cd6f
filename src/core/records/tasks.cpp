#include "core/records/tasks.h"

#include "core/records/field_readers.h"

using namespace Qt::StringLiterals;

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
    t.taskType = text("task_type").value_or(u"todo"_s);
    t.status = text("status").value_or(u"pending"_s);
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
        {u"id"_s, fields::nullable(id)},
        {u"title"_s, title},
        {u"description"_s, fields::nullable(description)},
        {u"parent_id"_s, fields::nullable(parentId)},
        {u"category_id"_s, fields::nullable(categoryId)},
        {u"task_type"_s, taskType},
        {u"status"_s, status},
        {u"priority"_s, fields::nullable(priority)},
        {u"start_time"_s, fields::msOrNull(startTime)},
        {u"last_resume_time"_s, fields::msOrNull(lastResumeTime)},
        {u"end_time"_s, fields::msOrNull(endTime)},
        {u"due_date"_s, fields::msOrNull(dueDate)},
        {u"estimated_duration_seconds"_s, fields::nullable(estimatedDurationSeconds)},
        {u"actual_duration_seconds"_s, fields::nullable(actualDurationSeconds)},
        {u"color"_s, fields::nullable(color)},
        {u"icon"_s, fields::nullable(icon)},
        {u"created_at"_s, createdAt.toMSecsSinceEpoch()},
        {u"updated_at"_s, fields::msOrNull(updatedAt)},
        {u"completed_at"_s, fields::msOrNull(completedAt)},
        {u"is_archived"_s, isArchived ? 1 : 0},
        {u"is_locked"_s, isLocked ? 1 : 0},
        {u"tags"_s, fields::nullable(tags)},
    };
}

bool Tasks::isGeneral() const
{
    return taskType == QLatin1String("todo")
        && (title == QLatin1String("General") || title.startsWith(QLatin1String("General ")));
}

} // namespace orvane
