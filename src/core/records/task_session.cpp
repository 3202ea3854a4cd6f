#include "core/records/task_session.h"

#include "core/records/field_readers.h"

using namespace Qt::StringLiterals;

namespace orvane {

TaskSession TaskSession::fromMap(const QVariantMap& row)
{
    constexpr const char* kRecord = "TaskSession";
    fields::optionalText(row, "user_id", kRecord);
    fields::optionalText(row, "meta", kRecord);
    TaskSession s;
    s.id = fields::anyText(row.value(u"id"_s));
    s.taskId = fields::anyText(row.value(u"task_id"_s)).value_or(QString());
    s.startTime = fields::dateTimeOr0(row.value(u"start_time"_s));
    s.endTime = fields::dateTime(row.value(u"end_time"_s));
    return s;
}

} // namespace orvane
