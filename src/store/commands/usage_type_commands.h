#pragma once

#include "store/job_control.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

namespace orvane {

class SqliteService;

// The writes of the category settings, each run as one job: worker.run(commands::AddUsageType{…}).
namespace commands {

// Gives an application or website ("kind" such as "app" or "App", and its key) a usage type; with updateHistory
// its recorded events take the type too.
struct AssignUsageType {
    QString kind;
    QString key;
    QString typeId;
    bool updateHistory = false;
    void operator()(SqliteService& store) const;
};

// A new type named by the trimmed label; refuses a blank one.
struct AddUsageType {
    QString label;
    QString color;
    std::optional<QString> description;
    void operator()(SqliteService& store) const;
};

// The type's colour and, when given, its description, read and written in one job so that no other write of
// the type comes between; "default" is stored on its first edit. Refuses a type that is gone.
struct UpdateUsageType {
    QString id;
    QString color;
    std::optional<QString> description;
    QDateTime now;
    void operator()(SqliteService& store) const;
};

// Deletes the type; with a target its events move there first (to be uploaded again), and the goals that measured
// it too; the events left become "default". Run with worker.runSliced: the events move in slices with the app's
// other jobs between them, and the type goes only once they all have, so that a deletion cut short is completed
// by the same deletion.
struct DeleteUsageType {
    QString id;
    std::optional<QString> target;
    void operator()(SqliteService& store, const SliceBreak& pause) const;
};

// One event takes the type; with an application (its category and key), every event of it does, and the
// assignment is stored.
struct RetypeEvent {
    QString eventId;
    QString typeId;
    std::optional<std::pair<QString, QString>> app;
    void operator()(SqliteService& store) const;
};

} // namespace commands
} // namespace orvane
