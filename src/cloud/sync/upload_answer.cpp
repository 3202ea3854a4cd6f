#include "cloud/sync/upload_answer.h"

#include "cloud/sync/conflict_rule.h"
#include "cloud/sync/server_row_check.h"
#include "cloud/sync/synced_table_catalogue.h"
#include "core/error_text.h"
#include "store/synced_table_store.h"

namespace orvane::synced {

using namespace Qt::StringLiterals;

namespace {

// The rows went up and the backend gave them these server times (by the table's id column): each row keeps its own,
// and what it holds is now the version that this device and the backend both hold.
void storeServerTimes(SyncedTableStore& tables, const QString& table, const QList<QVariantMap>& sent,
                      const QList<QPair<QVariant, qint64>>& times)
{
    const QString idColumn = identity(table).idColumn;
    tables.setServerTimes(table, idColumn, times);
    if (isKeyedByDevice(table))
        return;
    QHash<QString, qint64> timeById;
    for (const auto& [id, time] : times)
        timeById.insert(id.toString(), time);
    const QStringList columns = tables.columns(table);
    QList<AgreedVersion> agreed;
    for (const QVariantMap& row : sent) {
        const auto time = timeById.constFind(row.value(idColumn).toString());
        if (time != timeById.constEnd())
            agreed.append({recordId(table, row), *time, contentDigest(row, columns)});
    }
    tables.saveAgreedVersions(table, agreed);
}

} // namespace

UploadAnswer UploadAnswer::fromWrittenRows(const QString& table, const QJsonArray& written, qint64 answeredAtMs)
{
    const QString idColumn = identity(table).idColumn;
    UploadAnswer answer;
    for (const QJsonValue& value : written) {
        const QJsonObject row = value.toObject();
        const QJsonValue id = row.value(idColumn);
        if (!id.isNull() && !id.isUndefined())
            answer.named.insert(id.toVariant().toString(),
                                serverTimeAsOf(row.value(u"server_updated_at"_s), answeredAtMs));
    }
    return answer;
}

UploadAnswer UploadAnswer::fromServerTimes(const QJsonObject& serverTimes, QSet<int> refused, qint64 answeredAtMs)
{
    UploadAnswer answer;
    for (auto it = serverTimes.begin(); it != serverTimes.end(); ++it)
        answer.named.insert(it.key(), serverTimeAsOf(it.value(), answeredAtMs));
    answer.refused = std::move(refused);
    return answer;
}

SettledUpload settleUpload(SyncedTableStore& tables, const QString& table, const QList<QVariantMap>& sent,
                           const UploadAnswer& answer, const QSet<QString>& deadLetterIds,
                           const QString& refusedError, qint64 nowMs)
{
    const QString idColumn = identity(table).idColumn;
    SettledUpload settled;
    QStringList cleared;
    QList<QPair<QVariant, qint64>> times;
    for (int i = 0; i < sent.size(); ++i) {
        const QVariantMap& row = sent[i];
        const QString id = recordId(table, row);
        if (answer.refused.contains(i)) {
            ++settled.refused;
            tables.recordDeadLetter(table, id, refusedError, nowMs);
            continue;
        }
        const auto named = answer.named.constFind(row.value(idColumn).toString());
        if (named == answer.named.constEnd()) {
            ++settled.notNamed;
            tables.recordDeadLetter(table, id, kNotNamedError.toString(), nowMs);
            continue;
        }
        settled.uploaded.append(row);
        if (*named)
            times.append({row.value(idColumn), **named});
        if (deadLetterIds.contains(id))
            cleared.append(id);
    }
    tables.removeDeadLetters(table, cleared);
    tables.markUploaded(table, settled.uploaded);
    try {
        storeServerTimes(tables, table, settled.uploaded, times);
    } catch (const std::exception& e) {
        settled.serverTimeFailure = errorText(e); // the rows are up: a missing server time only costs a re-download
    }
    return settled;
}

} // namespace orvane::synced
