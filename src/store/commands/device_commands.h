#pragma once

#include <QString>

namespace orvane {

class SqliteService;

// The writes of the device settings, each run as one job: worker.run(commands::NameDevice{id, name}).
namespace commands {

// The device's name on every device; an empty name removes it.
struct NameDevice {
    QString deviceId;
    QString name;
    void operator()(SqliteService& store) const;
};

// Moves the local data of one device to another and forgets every sync checkpoint, so that the next sync of each
// table is a full one.
struct MergeDevices {
    QString source;
    QString target;
    void operator()(SqliteService& store) const;
};

// Empties the account's local data (see AccountRepository::clearAllData).
struct ClearAllData {
    void operator()(SqliteService& store) const;
};

} // namespace commands
} // namespace orvane
