#include "cloud/backend/postgres_change.h"

namespace orvane {

std::optional<PostgresChange> PostgresChange::fromData(const QJsonObject& data)
{
    const QString type = data.value(u"type").toString();
    PostgresChange change;
    if (type == u"INSERT")
        change.type = Type::Insert;
    else if (type == u"UPDATE")
        change.type = Type::Update;
    else if (type == u"DELETE")
        change.type = Type::Delete;
    else
        return std::nullopt;
    change.schema = data.value(u"schema").toString();
    change.table = data.value(u"table").toString();
    change.commitTimestamp = data.value(u"commit_timestamp").toString();
    change.record = data.value(u"record").toObject();
    change.oldRecord = data.value(u"old_record").toObject();
    return change;
}

} // namespace orvane
