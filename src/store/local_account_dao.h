#pragma once

#include "core/records/local_account.h"

#include <SQLiteCpp/Database.h>

#include <optional>

namespace orvane {

// The one row naming the account the local data belongs to (table local_account). Never synced or exported;
// emptied with the rest of the local data.
class LocalAccountDao final {
public:
    explicit LocalAccountDao(SQLite::Database& db);

    static void createTable(SQLite::Database& db);

    std::optional<LocalAccount> get() const;
    void set(const LocalAccount& account); // replaces the row

private:
    SQLite::Database& m_db;
};

} // namespace orvane
