#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

// A row of the task tree: a category (task_type "category") or a task under it (task_type "todo").
struct Tasks {
    std::optional<QString> id;
    std::optional<QString> userId; // only on rows that carry an owner; the local table has none
    QString title;
    std::optional<QString> description;
    std::optional<QString> parentId;
    std::optional<QString> categoryId;
    QString taskType = u"todo"_s;
    QString status = u"pending"_s; // "pending", "running", "paused" or "completed"
    std::optional<qint64> priority;
    std::optional<QDateTime> startTime;
    std::optional<QDateTime> lastResumeTime;
    std::optional<QDateTime> endTime;
    std::optional<QDateTime> dueDate;
    std::optional<qint64> estimatedDurationSeconds;
    std::optional<qint64> actualDurationSeconds;
    std::optional<QString> color;
    std::optional<QString> icon;
    QDateTime createdAt = QDateTime::fromMSecsSinceEpoch(0);
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> completedAt;
    bool isArchived = false;
    bool isLocked = false;
    std::optional<QString> tags;

    // Raises std::runtime_error without a text title or with a non-text value in a text field.
    static Tasks fromMap(const QVariantMap& row);
    // The twenty-two columns of the table (no user_id, no sync columns); times in milliseconds.
    QVariantMap toMap() const;

    bool isCategory() const { return taskType == QLatin1String("category"); }
    // A category's default task: "General" or "General <category title>".
    bool isGeneral() const;
};

} // namespace orvane
