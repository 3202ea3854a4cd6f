#include "store/local_data_id.h"

#include "core/uuid_v7.h"
#include "store/sql.h"

#include <SQLiteCpp/Statement.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QString newDataId()
{
    return createUuidV7().toString(QUuid::WithoutBraces);
}

} // namespace

void LocalDataId::ensure(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS local_data_id (id TEXT NOT NULL, cleared_at INTEGER NOT NULL)");
    if (sql::scalar(db, u"SELECT COUNT(*) FROM local_data_id"_s).toLongLong() == 0)
        sql::execute(db, u"INSERT INTO local_data_id (id, cleared_at) VALUES (?, 0)"_s, {newDataId()});
}

void LocalDataId::renew(SQLite::Database& db, qint64 atMs)
{
    db.exec("DELETE FROM local_data_id WHERE true");
    sql::execute(db, u"INSERT INTO local_data_id (id, cleared_at) VALUES (?, ?)"_s, {newDataId(), atMs});
}

void LocalDataId::adopt(SQLite::Database& db, const LocalDataId& data)
{
    db.exec("DELETE FROM local_data_id WHERE true");
    sql::execute(db, u"INSERT INTO local_data_id (id, cleared_at) VALUES (?, ?)"_s, {data.id, data.clearedAtMs});
}

LocalDataId LocalDataId::read(SQLite::Database& db)
{
    SQLite::Statement query(db, "SELECT id, cleared_at FROM local_data_id LIMIT 1");
    if (!query.executeStep())
        throw std::runtime_error("The store keeps no id of its data");
    return {QString::fromStdString(query.getColumn(0).getString()), query.getColumn(1).getInt64()};
}

} // namespace orvane
