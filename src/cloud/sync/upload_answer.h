#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

class SyncedTableStore;

namespace synced {

// The error kept with the dead letter of a row that an upload's answer does not name.
inline constexpr QStringView kNotNamedError = u"the backend's answer did not name the record";

// What the backend answered to an upload of a table's rows: the rows it names as written, by the value of the
// table's id column (as text), each with the server time it gave the row where that time is usable and not later
// than the answer (serverTimeAsOf), and the positions (in the list sent) of the rows it says it did not write.
struct UploadAnswer {
    QHash<QString, std::optional<qint64>> named;
    QSet<int> refused;

    // The rows an upsert returned in its answer at `answeredAtMs`.
    static UploadAnswer fromWrittenRows(const QString& table, const QJsonArray& written, qint64 answeredAtMs);
    // A batch upload result's "server_timestamps" and "failed_indices", from the answer at `answeredAtMs`.
    static UploadAnswer fromServerTimes(const QJsonObject& serverTimes, QSet<int> refused, qint64 answeredAtMs);
};

// How the rows of one upload went.
struct SettledUpload {
    QList<QVariantMap> uploaded; // the rows the answer names
    qsizetype refused = 0;       // rows the backend said it did not write
    qsizetype notNamed = 0;      // rows the answer says nothing of
    std::optional<QString> serverTimeFailure; // the rows are up; only their server times were not kept
};

// The one way an answer to an upload is worked in, on the database worker: a row went up only when the answer
// names it. Such a row loses its dead letter and keeps its server time. A row the backend refused (`refusedError`)
// and a row the answer does not name get a dead letter alike: each is set aside, retried by the next uploads of its
// table until it has failed too often, and holds up none of the rows around it. `deadLetterIds` are the table's rows
// that had a dead letter when the rows were read.
SettledUpload settleUpload(SyncedTableStore& tables, const QString& table, const QList<QVariantMap>& sent,
                           const UploadAnswer& answer, const QSet<QString>& deadLetterIds,
                           const QString& refusedError, qint64 nowMs);

} // namespace synced
} // namespace orvane
