#pragma once

#include "core/records/local_account.h"
#include "store/local_data_id.h"
#include "store/repositories/store_repository.h"

#include <QString>

#include <optional>

namespace orvane {

// The account the local data belongs to, and what changes of account do to the data.
class AccountRepository final : public StoreRepository {
public:
    using StoreRepository::StoreRepository;

    // None until an account claims the data, and again once the data is cleared.
    std::optional<LocalAccount> getLocalAccount();
    void setLocalAccount(const LocalAccount& account);
    // Empties every synced and sync-bookkeeping table, the in-app notifications, the dead letters of failed
    // uploads and the account the data belonged to, and re-creates the default categories; only the notification
    // preferences stay (this device's). Starts the store's next data generation and gives the data a new id.
    void clearAllData();
    // The id of the data the store holds now (see LocalDataId).
    LocalDataId localDataId();
    // Takes the id of the data another file held (see LocalDataId::adopt).
    void adoptLocalDataId(const LocalDataId& data);
    // Moves the usage events, activity blocks and AI reports of oldDeviceId to newDeviceId; an event of the old
    // device that the new one has too (same category, key and start) is dropped. The ids must differ.
    void mergeLocalDeviceData(const QString& oldDeviceId, const QString& newDeviceId);
    // Forgets every sync checkpoint, so that the next sync of each table is a full one.
    void deleteAllSyncCheckpoints();
};

} // namespace orvane
