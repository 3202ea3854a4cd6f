#pragma once

#include "core/records/tasks.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane {

class SqliteService;

// The writes of the task page, each run as one job: worker.run(commands::StartTask{id}). They throw the
// store's refusals (a locked task, a category that is gone).
namespace commands {

struct CreateTask {
    Tasks task;
    QString operator()(SqliteService& store) const; // the new task's id
};

struct StartTask {
    QString id;
    void operator()(SqliteService& store) const;
};

struct PauseTask {
    QString id;
    void operator()(SqliteService& store) const;
};

struct ResumeTask {
    QString id;
    void operator()(SqliteService& store) const;
};

// Marks the task completed, stopping it first when it runs.
struct CompleteTask {
    QString id;
    void operator()(SqliteService& store) const;
};

struct StopTask { // back to pending
    QString id;
    void operator()(SqliteService& store) const;
};

struct SetTaskStatus {
    QString id;
    QString status;
    void operator()(SqliteService& store) const;
};

// The edit dialog's fields only; the rest of the row stays as stored.
struct SaveTaskDetails {
    QString id;
    QString title;
    std::optional<QString> description;
    bool isLocked = false;
    void operator()(SqliteService& store) const;
};

struct DeleteTask {
    QString id;
    void operator()(SqliteService& store) const;
};

struct MoveTaskToCategory {
    QString taskId;
    QString categoryId;
    void operator()(SqliteService& store) const;
};

struct CreateDefaultCategories {
    void operator()(SqliteService& store) const;
};

// A new category with its General task ("General <name>"), created unless the category already has one.
struct CreateCategory {
    QString name;
    QDateTime now;
    void operator()(SqliteService& store) const;
};

struct RenameCategory {
    QString id;
    QString name;
    void operator()(SqliteService& store) const;
};

// Deletes the category with its tasks, or moves them to targetId first.
struct DeleteCategory {
    QString id;
    bool deleteTasks = false;
    std::optional<QString> targetId;
    void operator()(SqliteService& store) const;
};

} // namespace commands
} // namespace orvane
