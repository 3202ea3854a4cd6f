#pragma once

#include <QString>

namespace orvane {

class SqliteService;

// The writes of the application catalogue, each run as one job: worker.run(commands::SetAlias{slug, name}).
namespace commands {

struct SetAlias { // with this device's id
    QString slug; // "app:" or "site:" and the key
    QString alias;
    void operator()(SqliteService& store) const;
};

struct DeleteAlias {
    QString slug;
    void operator()(SqliteService& store) const;
};

// Every recorded event of the application key takes the name and is queued for upload.
struct RenameAppHistory {
    QString key;
    QString appName;
    void operator()(SqliteService& store) const;
};

} // namespace commands
} // namespace orvane
