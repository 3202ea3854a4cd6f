#pragma once

#include <QString>

#include <optional>

namespace orvane {

class ChangeRecorder;
class Clock;
class DataGeneration;
class SqliteService;
class UsageTypeCache;
struct StoreDaos;

// What every repository shares with the store it belongs to: the data-access objects of the open database, the
// recorded changes, the caches and this device's id. A repository lives as long as its store and, like it, is
// only reached on the database worker's thread.
class StoreRepository {
public:
    explicit StoreRepository(SqliteService& store) : m_store(store) {}
    StoreRepository(const StoreRepository&) = delete;
    StoreRepository& operator=(const StoreRepository&) = delete;

protected:
    ~StoreRepository() = default;

    StoreDaos& daos();     // opens the store when needed
    StoreDaos& openDaos(); // throws when the store is not open
    const Clock& clock() const;
    const std::optional<QString>& deviceId() const;
    UsageTypeCache& cache();
    ChangeRecorder& changes();
    bool isChineseLocale() const;
    DataGeneration& dataGeneration();

private:
    SqliteService& m_store;
};

} // namespace orvane
