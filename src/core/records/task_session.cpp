#include "core/records/task_session.h"

#include "core/records/field_readers.h"

namespace orvane {

TaskSession TaskSession::fromMap(const QVariantMap& row)
{
    constexpr const char* kRecord = "TaskSession";
    fields::optionalText(row, "user_id", kRecord);
    fields::optionalText(row, "meta", kRecord);
    TaskSession s;
    s.id = fields::anyText(row.value(QStringLiteral("id")));
    s.taskId = fields::anyText(row.value(QStringLiteral("task_id"))).value_or(QString());
    s.startTime = fields::dateTimeOr0(row.value(QStringLiteral("start_time")));
    s.endTime = fields::dateTime(row.value(QStringLiteral("end_time")));
    return s;
}

} // namespace orvane
