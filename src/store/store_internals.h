#pragma once

// For tests, benchmarks and the screenshot tool only: the database connection and the data-access objects behind the
// store and its repositories. The program itself goes through SqliteService and never includes this header.

#include "store/database_worker.h"
#include "store/sqlite_service.h"
#include "store/store_daos.h"

#include <SQLiteCpp/Database.h>

#include <chrono>
#include <stdexcept>

namespace orvane {

class StoreInternals final {
public:
    // The worker's store, for set-up and checks: once the jobs asked for so far have ended (what they left for the
    // worker to do after them included), so that the caller never uses the connection beside a job. Throws when
    // they have not ended within a minute.
    static SqliteService& direct(DatabaseWorker& worker)
    {
        if (!worker.waitUntilIdle(std::chrono::minutes(1)))
            throw std::runtime_error("The store's jobs did not end within a minute: the store is not used beside them");
        return worker.m_store;
    }
    // The open database and its data-access objects; both open the store when needed.
    static SQLite::Database& database(SqliteService& store) { return store.daos().database; }
    static StoreDaos& daos(SqliteService& store) { return store.daos(); }
    // Null while the store is not open; does not open it.
    static StoreDaos* openedDaos(const SqliteService& store) { return store.isOpen() ? &store.openDaos() : nullptr; }
};

} // namespace orvane
