#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvane {

// One row change pushed by the realtime server. record is the new row (empty for a delete); oldRecord is the
// previous row for an update or delete, as far as the server sends it.
struct PostgresChange {
    enum class Type { Insert, Update, Delete };

    Type type = Type::Insert;
    QString schema;
    QString table;
    QString commitTimestamp;
    QJsonObject record;
    QJsonObject oldRecord;

    // From the "data" object of a postgres_changes payload; nothing for an unknown change type.
    static std::optional<PostgresChange> fromData(const QJsonObject& data);
};

} // namespace orvane
