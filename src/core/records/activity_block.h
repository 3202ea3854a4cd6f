#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

// A block of one day's activity or a break; its day is the local date text "yyyy-MM-dd".
struct ActivityBlock {
    QString id;
    QString date;
    qint64 startTime = 0; // milliseconds
    qint64 endTime = 0;
    qint64 durationSeconds = 0;
    std::optional<QString> usageTypeId;
    std::optional<QString> taskId;
    std::optional<QString> taskName;
    QString label;
    std::optional<QString> description;
    QStringList apps;
    QStringList titles;
    QString blockType = u"activity"_s; // "activity" or "break"
    bool isAiEnriched = false;
    std::optional<QString> deviceId;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    qint64 isDeleted = 0;
    qint64 localUpdatedAt = 0;
    qint64 serverUpdatedAt = 0;

    // Raises std::runtime_error without a text id or date; apps and titles that are no JSON array read empty.
    static ActivityBlock fromMap(const QVariantMap& row);
    QVariantMap toMap() const; // apps and titles as JSON texts
};

} // namespace orvane
