#include "cloud/sync/simple_sync_service.h"

#include "cloud/backend/backend_client.h"
#include "cloud/backend/backend_error.h"
#include "cloud/sync/backend_probe.h"
#include "cloud/sync/conflict_rule.h"
#include "cloud/sync/server_row_check.h"
#include "cloud/sync/sync_log.h"
#include "cloud/sync/synced_table_catalogue.h"
#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/clock_delay.h"
#include "core/data_generation.h"
#include "core/error_text.h"
#include "store/sqlite_service.h"
#include "store/store_fault.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

const QString kLocalUpdatedAt = u"local_updated_at"_s;
const QString kServerUpdatedAt = u"server_updated_at"_s;

// The download mark of a table whose download completed without finding a row: below every server time, so that
// the next download still fetches every row, yet above 0, so that the table no longer counts as never downloaded.
constexpr qint64 kEmptyDownloadMark = 1;

QString jsonText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isBool())
        return value.toBool() ? u"true"_s : u"false"_s;
    return {};
}

std::optional<QString> optionalError(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return jsonText(value);
}

// A field of a batch result that must have the given type when present.
QJsonValue typed(const QJsonObject& result, const QString& key, QJsonValue::Type type)
{
    const QJsonValue value = result.value(key);
    if (!value.isUndefined() && !value.isNull() && value.type() != type)
        throw std::runtime_error("unexpected type of \"" + key.toStdString() + "\"");
    return value;
}

qint64 localTime(const QVariantMap& row)
{
    return synced::safeParseInt(row.value(kLocalUpdatedAt));
}

// What the batch call is asked to download for one table.
QJsonObject downloadRequest(qint64 since, int limit)
{
    return QJsonObject{{u"since"_s, since}, {u"limit"_s, limit}};
}

QJsonArray toServerRows(const QString& table, const QList<QVariantMap>& rows, const QString& userId, qint64 nowMs)
{
    QJsonArray converted;
    for (const QVariantMap& row : rows)
        converted.append(synced::toServerRow(table, row, userId, nowMs));
    return converted;
}

// A local change goes up with its edit time and author, so that every device weighs it against its own edits
// alike: updated_at becomes at least the local change time (a delete does not touch updated_at) and
// hlc_device_id names this device. The local row is stamped too, so that it stays what the backend holds.
void stampEdits(SyncedTableStore& tables, const QString& table, ChangedRowsPage& page, const QString& deviceId)
{
    QList<SyncedTableStore::EditStamp> stamps;
    for (qsizetype i = 0; i < page.rows.size(); ++i) {
        QVariantMap& row = page.rows[i];
        const std::optional<qint64> edit = row.contains(u"updated_at"_s) ? synced::editTime(row, true)
                                                                          : std::nullopt;
        const bool timeChanges = edit && synced::safeParseInt(row.value(u"updated_at"_s)) != *edit;
        if (!timeChanges && row.value(u"hlc_device_id"_s).toString() == deviceId)
            continue;
        if (timeChanges)
            row.insert(u"updated_at"_s, *edit);
        row.insert(u"hlc_device_id"_s, deviceId);
        stamps.append({page.rowIds.value(i), timeChanges ? edit : std::nullopt, deviceId});
    }
    tables.stampEdits(table, stamps);
}

// The server times of rows from an answer the backend gave at `answeredAtMs`, in their order: none for a row
// without a usable one or stamped later than the answer (synced::serverTimeAsOf).
QList<std::optional<qint64>> serverTimes(const QList<QJsonObject>& rows, qint64 answeredAtMs)
{
    QList<std::optional<qint64>> times;
    times.reserve(rows.size());
    for (const QJsonObject& row : rows)
        times.append(synced::serverTimeAsOf(row.value(kServerUpdatedAt), answeredAtMs));
    return times;
}

// How far a download mark may move after a page of rows (with these server times) from an answer given at
// `answeredAtMs`, which comes oldest first (by server time, then id): past every row, those not taken in as well
// (they are set aside, never waited for), to the last time (below it when the page was full: rows of that time may
// follow), yet never past the answer's time. A page without a time counts as a download that found no row.
qint64 downloadMarkAfter(const QList<std::optional<qint64>>& times, bool full, qint64 answeredAtMs)
{
    for (auto time = times.crbegin(); time != times.crend(); ++time) {
        if (*time)
            return std::min(full ? **time - 1 : **time, answeredAtMs);
    }
    return kEmptyDownloadMark;
}

// What a failed row is logged by: its version and why it was not taken in.
QByteArray failedVersion(const QString& table, const QJsonObject& row, const QString& reason)
{
    return QCryptographicHash::hash(table.toUtf8() + '\n' + reason.toUtf8() + '\n'
                                        + QJsonDocument(row).toJson(QJsonDocument::Compact),
                                    QCryptographicHash::Sha1);
}

// The table's rows that never went up: those changed since the upload checkpoint and those whose upload failed.
// A failed row that is still among the changed ones is one record, not two.
qint64 countNotUploaded(SyncedTableStore& tables, const QString& table, qint64 uploadedUpTo)
{
    const qint64 changed = tables.countChangedRows(table, uploadedUpTo);
    QSet<QString> failed;
    for (const DeadLetter& letter : tables.deadLetters(table))
        failed.insert(letter.recordId);
    ChangeCursor cursor;
    for (bool more = changed > 0; more && !failed.isEmpty();) {
        const ChangedRowsPage page =
            tables.changedRows(table, uploadedUpTo, cursor, SimpleSyncService::kUploadChunk);
        for (const QVariantMap& row : page.rows)
            failed.remove(synced::recordId(table, row));
        cursor = page.next;
        more = page.more;
    }
    return changed + failed.size();
}

} // namespace

// Hands out a table's rows to upload, in chunks: the rows changed since the checkpoint (those held back after
// too many failures left out, unless changed again since their last failure), then the rows whose earlier
// upload failed and that are not among them. Its store work runs inside jobs; between them the engine reads its
// marks.
class SimpleSyncService::UploadReader final {
public:
    // With a device id, the rows handed out are stamped as its edits (stampEdits).
    UploadReader(QString table, qint64 since, QString deviceId = {})
        : m_table(std::move(table)), m_since(since), m_deviceId(std::move(deviceId)), m_cursor{since, 0}
    {
    }

    // Reads the table's dead letters; returns how many rows are held back.
    qint64 open(SyncedTableStore& tables)
    {
        for (const DeadLetter& letter : tables.deadLetters(m_table))
            m_letters.insert(letter.recordId, letter);
        qint64 heldBack = 0;
        for (const DeadLetter& letter : std::as_const(m_letters))
            heldBack += letter.failCount >= kMaxFailures ? 1 : 0;
        return heldBack;
    }

    QList<QVariantMap> next(SyncedTableStore& tables, int limit)
    {
        QList<QVariantMap> rows;
        QStringList cleared;
        while (rows.size() < limit && !m_changedDone) {
            ChangedRowsPage page = tables.changedRows(m_table, m_since, m_cursor, limit - int(rows.size()));
            if (!m_deviceId.isEmpty())
                stampEdits(tables, m_table, page, m_deviceId);
            for (const QVariantMap& row : page.rows) {
                const QString id = synced::recordId(m_table, row);
                m_seen.insert(id);
                const auto letter = m_letters.constFind(id);
                if (letter != m_letters.constEnd() && letter->failCount >= kMaxFailures) {
                    if (localTime(row) <= letter->lastFailedAt)
                        continue; // held back until the row changes again
                    cleared.append(id);
                    m_letters.remove(id);
                }
                rows.append(row);
            }
            m_cursor = page.next;
            m_changedDone = !page.more;
        }
        tables.removeDeadLetters(m_table, cleared);
        if (m_changedDone && !m_retriesDone && rows.size() < limit) {
            m_retriesDone = true;
            rows.append(retryRows(tables));
            m_seen = {}; // a year of ids, freed here on the worker rather than with the reader
        }
        return rows;
    }

    // The upload checkpoint that is safe once every row handed out so far has gone up (or become a dead
    // letter): rows sharing the last change time may still follow until the walk is done.
    qint64 safeMark() const
    {
        return m_changedDone ? m_cursor.localUpdatedAt : std::max(m_since, m_cursor.localUpdatedAt - 1);
    }
    QSet<QString> deadLetterIds() const
    {
        QSet<QString> ids;
        for (auto it = m_letters.constBegin(); it != m_letters.constEnd(); ++it)
            ids.insert(it.key());
        return ids;
    }

private:
    QList<QVariantMap> retryRows(SyncedTableStore& tables)
    {
        const QStringList keyColumns = synced::identity(m_table).businessKeys;
        QList<QVariantList> keys;
        for (const DeadLetter& letter : std::as_const(m_letters)) {
            if (letter.failCount >= kMaxFailures || m_seen.contains(letter.recordId))
                continue;
            const QStringList parts = keyColumns.size() == 1 ? QStringList{letter.recordId}
                                                             : letter.recordId.split(u'|');
            if (parts.size() != keyColumns.size())
                continue;
            QVariantList key;
            for (const QString& part : parts)
                key.append(part);
            keys.append(key);
        }
        return keys.isEmpty() ? QList<QVariantMap>() : tables.rowsByKeys(m_table, keyColumns, keys);
    }

    QString m_table;
    qint64 m_since;
    QString m_deviceId;
    ChangeCursor m_cursor;
    QHash<QString, DeadLetter> m_letters;
    QSet<QString> m_seen;
    bool m_changedDone = false;
    bool m_retriesDone = false;
};

SimpleSyncService::SimpleSyncService(DatabaseWorker& store, BackendClient& backend, const Clock& clock,
                                     QString userKey, Tuning tuning)
    : m_worker(store), m_backend(backend), m_clock(clock), m_userKey(std::move(userKey)), m_tuning(tuning)
{
}

void SimpleSyncService::requireSyncedTable(const QString& table)
{
    // Table names reach the backend's paths and the store's statements only from the catalogue.
    if (!synced::isSynced(table))
        throw std::invalid_argument("not a synced table: " + table.toStdString());
}

BoundStore SimpleSyncService::bind(QString work) const
{
    return BoundStore(m_worker, m_worker.dataGeneration().stamp(), std::move(work),
                      m_backend.accountHold().intakeStamp());
}

QString SimpleSyncService::userKey() const
{
    const QString userId = m_backend.currentUserId();
    return userId.isEmpty() ? m_userKey : userId;
}

void SimpleSyncService::requireNotHeld() const
{
    if (m_held)
        throw std::runtime_error("sync held until the account switch is answered");
}

DataGeneration::Stamp SimpleSyncService::requestStamp(const BoundStore& store) const
{
    if (m_backendSilent && m_backendSilent())
        throw BackendSilentError();
    return store.stamp();
}

QString SimpleSyncService::deviceId() const
{
    return m_worker.currentDeviceId().value_or(QString());
}

QString SimpleSyncService::requireUser() const
{
    requireNotHeld();
    const QString userId = m_backend.currentUserId();
    if (userId.isEmpty())
        throw std::runtime_error("用户未登录");
    return userId;
}

QCoro::Task<std::optional<SyncCheckpoint>> SimpleSyncService::checkpoint(const BoundStore& store,
                                                                         const QString& table)
{
    auto job = [table, key = userKey()](SyncedTableStore& tables) { return tables.checkpoint(table, key); };
    return tableJob(store, std::move(job));
}

void SimpleSyncService::saveMark(SyncedTableStore& tables, const QString& key, qint64 nowMs, CheckpointSide side,
                                 qint64 mark, qint64 count, const QString& table, bool onlyWhenAhead)
{
    const std::optional<SyncCheckpoint> existing = tables.checkpoint(table, key);
    SyncCheckpoint next;
    if (existing) {
        next = *existing;
    } else {
        next.tableName = table;
        next.deviceId = key;
    }
    qint64& sideMark = side == CheckpointSide::Upload ? next.lastUploadTimestamp : next.lastDownloadTimestamp;
    if (onlyWhenAhead && mark <= (existing ? sideMark : 0))
        return;
    const auto advanced = [&](qint64 old) { return existing ? std::max(old, mark) : mark; };
    next.lastSyncTimestamp = advanced(next.lastSyncTimestamp);
    sideMark = advanced(sideMark);
    next.lastSyncAt = nowMs;
    next.recordsSynced = count;
    tables.saveCheckpoint(next);
}

QCoro::Task<> SimpleSyncService::updateCheckpoint(BoundStore store, CheckpointSide side, qint64 mark, qint64 count,
                                                  QString table, bool onlyWhenAhead)
{
    auto job = [key = userKey(), now = m_clock.nowMs(), side, mark, count, table,
                onlyWhenAhead](SyncedTableStore& tables) {
        saveMark(tables, key, now, side, mark, count, table, onlyWhenAhead);
    };
    co_await tableJob(store, std::move(job));
}

QCoro::Task<std::shared_ptr<SimpleSyncService::UploadReader>>
SimpleSyncService::openReader(BoundStore store, QString table, qint64 since)
{
    auto reader = std::make_shared<UploadReader>(table, since, deviceId());
    auto job = [reader](SyncedTableStore& tables) { return reader->open(tables); };
    const qint64 heldBack = co_await tableJob(store, std::move(job));
    if (heldBack > 0)
        logSync(u"跳过 dead letter 记录"_s, heldBack, std::nullopt, table);
    co_return reader;
}

QCoro::Task<SimpleSyncService::UploadChunk> SimpleSyncService::nextChunk(BoundStore store, QString table,
                                                                         std::shared_ptr<UploadReader> reader,
                                                                         int limit)
{
    auto job = [table, reader, limit, userId = m_backend.currentUserId(), now = m_clock.nowMs()](SyncedTableStore& tables) {
        UploadChunk chunk;
        const QList<QVariantMap> read = reader->next(tables, limit);
        chunk.read = read.size();
        chunk.rows = synced::deduplicate(table, read);
        chunk.converted = toServerRows(table, chunk.rows, userId, now);
        chunk.mark = reader->safeMark();
        chunk.deadLetterIds = reader->deadLetterIds();
        return chunk;
    };
    co_return co_await tableJob(store, std::move(job));
}

// ---- upload ----

QCoro::Task<int> SimpleSyncService::uploadChanges(BoundStore store, QString table)
{
    requireSyncedTable(table);
    logSync(u"检查上传"_s, std::nullopt, std::nullopt, table);
    const auto cp = co_await checkpoint(store, table);
    const qint64 since = cp ? cp->lastUploadTimestamp : 0;
    logSync(u"上传检查点"_s, since, std::nullopt, table);
    try {
        co_await reconcileBeforeUpload(store, table);
    } catch (const PastGenerationError&) {
        throw;
    } catch (const std::exception& e) {
        logSync(u"上传失败"_s, std::nullopt, errorText(e), table);
        throw;
    }
    const std::shared_ptr<UploadReader> reader = co_await openReader(store, table, since);

    int sent = 0;
    int failed = 0;
    bool any = false;
    try {
        // The next chunk is read and converted on the database worker while the current one is on its way.
        QCoro::Task<UploadChunk> ahead = nextChunk(store, table, reader, kUploadChunk);
        while (true) {
            UploadChunk chunk = co_await std::move(ahead);
            if (chunk.read == 0)
                break;
            any = true;
            ahead = nextChunk(store, table, reader, kUploadChunk);
            const QList<QVariantMap>& rows = chunk.rows;
            if (rows.size() < chunk.read)
                logSync(u"去重"_s, rows.size(), u"removed %1 duplicates"_s.arg(chunk.read - rows.size()), table);
            logSync(u"上传中"_s, rows.size(), std::nullopt, table);
            synced::SettledUpload settled = co_await sendRows(store, table, rows, chunk.converted, chunk.deadLetterIds);
            sent += int(settled.uploaded.size());
            failed += int(settled.refused + settled.notNamed);
            // Rows that did not go up have their dead letters now: the mark moves on past them.
            if (chunk.mark > since)
                co_await updateCheckpoint(store, CheckpointSide::Upload, chunk.mark, settled.uploaded.size(), table);
            co_await releaseOnWorker(store, std::move(chunk), std::move(settled));
        }
    } catch (const PastGenerationError&) {
        throw;
    } catch (const std::exception& e) {
        logSync(u"上传失败"_s, std::nullopt, errorText(e), table);
        throw;
    }
    if (!any) {
        logSync(u"无需上传"_s, std::nullopt, u"checkpoint=%1"_s.arg(since), table);
        co_return 0;
    }
    if (failed == 0) {
        logSync(u"上传成功"_s, sent, std::nullopt, table);
        wentThrough(table);
    } else {
        logSync(u"部分上传成功"_s, sent, u"%1 records failed, tracked in dead_letters"_s.arg(failed), table);
    }
    co_return sent;
}

QCoro::Task<synced::SettledUpload> SimpleSyncService::sendRows(BoundStore store, QString table,
                                                               QList<QVariantMap> rows, QJsonArray converted,
                                                               QSet<QString> deadLetterIds)
{
    if (rows.isEmpty())
        co_return synced::SettledUpload{};
    requireUser();
    const synced::TableIdentity& tableIdentity = synced::identity(table);
    // The answer needs no more than what settling the rows reads from it.
    const QStringList returning{tableIdentity.idColumn, kServerUpdatedAt};

    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<QString> error;
        AnsweredRows written;
        try {
            // The rows were read in the work's generation: refused once it has ended.
            written = co_await m_backend.rest().upload(table, converted, tableIdentity.conflictColumns, returning,
                                                       requestStamp(store));
        } catch (const PastGenerationError&) {
            throw;
        } catch (const BackendSilentError&) {
            throw;
        } catch (const std::exception& e) {
            error = errorText(e);
        }
        if (!error) {
            synced::SettledUpload settled =
                co_await settleWritten(store, table, std::move(rows), deadLetterIds, std::move(written));
            co_return settled;
        }
        if (attempt == 0) {
            logSync(u"批量上传失败，重试一次"_s, rows.size(), error, table);
            co_await clockDelay(m_clock, m_tuning.retryDelay);
        }
    }

    logSync(u"批量重试失败，逐条上传"_s, rows.size(), std::nullopt, table);
    synced::SettledUpload all;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        std::optional<QString> error;
        AnsweredRows written;
        try {
            QJsonArray single;
            single.append(converted.at(i));
            written = co_await m_backend.rest().upload(table, single, tableIdentity.conflictColumns, returning,
                                                       requestStamp(store));
        } catch (const PastGenerationError&) {
            throw;
        } catch (const BackendSilentError&) {
            throw;
        } catch (const std::exception& e) {
            error = errorText(e);
        }
        if (error) {
            ++all.refused;
            auto record = [table, id = synced::recordId(table, rows[i]), message = *error,
                           now = m_clock.nowMs()](SyncedTableStore& tables) {
                tables.recordDeadLetter(table, id, message, now);
            };
            co_await tableJob(store, std::move(record));
            logSync(u"单条记录上传失败"_s, std::nullopt, error, table);
            continue;
        }
        QList<QVariantMap> one;
        one.append(rows[i]);
        const synced::SettledUpload settled =
            co_await settleWritten(store, table, std::move(one), deadLetterIds, std::move(written));
        all.uploaded.append(settled.uploaded);
        all.notNamed += settled.notNamed;
        if (settled.notNamed > 0)
            logSync(u"单条记录上传失败"_s, std::nullopt, synced::kNotNamedError.toString(), table);
    }
    const qsizetype failures = all.refused + all.notNamed;
    std::optional<QString> failureNote;
    if (failures > 0)
        failureNote = QString::number(failures) + u" records failed"_s;
    logSync(u"逐条上传完成"_s, all.uploaded.size(), failureNote, table);
    if (all.uploaded.isEmpty()) {
        const QString message =
            u"所有记录上传失败: "_s + QString::number(failures) + u'/' + QString::number(rows.size());
        throw std::runtime_error(message.toStdString());
    }
    co_return all;
}

QCoro::Task<synced::SettledUpload> SimpleSyncService::settleWritten(BoundStore store, QString table,
                                                                    QList<QVariantMap> sent,
                                                                    QSet<QString> deadLetterIds, AnsweredRows written)
{
    // The job holds the only copy of the answer, so that it is freed on the worker.
    auto job = [table, sent = std::move(sent), deadLetterIds = std::move(deadLetterIds), written = std::move(written),
                now = m_clock.nowMs()](SyncedTableStore& tables) {
        return synced::settleUpload(tables, table, sent,
                                    synced::UploadAnswer::fromWrittenRows(table, written.rows, written.answeredAtMs),
                                    deadLetterIds, QString(), now);
    };
    synced::SettledUpload settled = co_await tableJob(store, std::move(job));
    if (settled.serverTimeFailure)
        logSync(u"更新服务器时间戳失败（非致命错误）"_s, std::nullopt, settled.serverTimeFailure, table);
    co_return settled;
}

QCoro::Task<> SimpleSyncService::reconcileBeforeUpload(BoundStore store, QString table)
{
    const synced::TableIdentity& tableIdentity = synced::identity(table);
    if (synced::isKeyedByDevice(table))
        co_return;
    struct Pending {
        QSet<QString> ids;
        QVariantList lookups; // distinct values of the leading match column
    };
    auto read = [table, key = userKey()](SyncedTableStore& tables) {
        const auto cp = tables.checkpoint(table, key);
        UploadReader reader(table, cp ? cp->lastUploadTimestamp : 0);
        reader.open(tables);
        const QString lookup = synced::identity(table).matchColumns.first();
        Pending pending;
        QSet<QString> seen;
        for (QList<QVariantMap> rows = reader.next(tables, kUploadChunk); !rows.isEmpty();
             rows = reader.next(tables, kUploadChunk)) {
            for (const QVariantMap& row : rows) {
                pending.ids.insert(synced::recordId(table, row));
                const QVariant value = row.value(lookup);
                if (!value.isNull() && !seen.contains(value.toString())) {
                    seen.insert(value.toString());
                    pending.lookups.append(value);
                }
            }
        }
        return pending;
    };
    const Pending pending = co_await tableJob(store, std::move(read));
    if (pending.ids.isEmpty())
        co_return;
    const QString userId = requireUser();
    const QString lookup = tableIdentity.matchColumns.first();
    QList<QJsonObject> current;
    std::optional<qint64> answeredAt;
    for (qsizetype start = 0; start < pending.lookups.size(); start += kReconcileLookups) {
        const QVariantList values = pending.lookups.mid(start, kReconcileLookups);
        const Query query = Query{}.eq(u"user_id"_s, userId).in(lookup, values);
        // The keys were read in the work's generation.
        const AnsweredRows answer = co_await m_backend.rest().download(table, query, requestStamp(store));
        answeredAt = std::min(answeredAt.value_or(answer.answeredAtMs), answer.answeredAtMs);
        for (const QJsonValue& value : answer.rows) {
            const QJsonObject row = value.toObject();
            if (pending.ids.contains(synced::recordId(table, synced::fromServerRow(row))))
                current.append(row);
        }
    }
    if (!current.isEmpty())
        co_await applyRows(store, table, current, false, *answeredAt);
}

void SimpleSyncService::noteFailure(const QString& table, const std::exception& error)
{
    const auto* backendError = dynamic_cast<const BackendError*>(&error);
    m_failures.append({table, errorText(error), backendError ? backendError->status() : -1,
                       backendError ? backendError->retryAfter() : std::nullopt, isStoreFailure(error)});
}

void SimpleSyncService::wentThrough(const QString& table) const
{
    if (m_onTableWentThrough)
        m_onTableWentThrough(table);
}

QList<SimpleSyncService::TableFailure> SimpleSyncService::takeFailures()
{
    return std::exchange(m_failures, {});
}

QCoro::Task<> SimpleSyncService::uploadAllChanges(BoundStore store)
{
    for (const QString& table : synced::tableNames()) {
        try {
            co_await uploadChanges(store, table);
        } catch (const PastGenerationError&) {
            throw;
        } catch (const BackendSilentError&) {
            throw;
        } catch (const std::exception& e) {
            logSync(u"上传失败"_s, std::nullopt, errorText(e), table);
            noteFailure(table, e);
        }
        co_await clockDelay(m_clock, std::chrono::milliseconds(0));
    }
}

// ---- download ----

QCoro::Task<SimpleSyncService::Page> SimpleSyncService::fetchPage(BoundStore store, QString table, QString userId,
                                                                  qint64 stamp, QString afterId, int limit)
{
    Page page;
    std::optional<qint64> answeredAt;
    const auto take = [&page, &answeredAt](const AnsweredRows& answer) {
        answeredAt = std::min(answeredAt.value_or(answer.answeredAtMs), answer.answeredAtMs);
        for (const QJsonValue& row : answer.rows)
            page.rows.append(row.toObject());
    };
    // Rows are walked by (server time, id), so that rows written together (one server time) are neither
    // skipped nor fetched twice across pages.
    if (!afterId.isEmpty()) {
        take(co_await m_backend.rest().download(
            table, Query{}.eq(u"user_id"_s, userId).eq(kServerUpdatedAt, stamp).gt(u"id"_s, afterId)
                       .order(kServerUpdatedAt, true, Query::Nulls::Last).order(u"id"_s).limit(limit),
            requestStamp(store)));
    }
    if (page.rows.size() < limit) {
        take(co_await m_backend.rest().download(
            table, Query{}.eq(u"user_id"_s, userId).gt(kServerUpdatedAt, stamp)
                       .order(kServerUpdatedAt, true, Query::Nulls::Last).order(u"id"_s)
                       .limit(limit - int(page.rows.size())),
            requestStamp(store)));
    }
    page.answeredAtMs = answeredAt.value_or(0);
    co_return page;
}

QCoro::Task<int> SimpleSyncService::downloadChanges(BoundStore store, QString table)
{
    requireSyncedTable(table);
    logSync(u"检查下载"_s, std::nullopt, std::nullopt, table);
    const auto cp = co_await checkpoint(store, table);
    const qint64 since = cp ? cp->lastDownloadTimestamp : 0;
    logSync(u"下载检查点"_s, since, std::nullopt, table);
    const QString userId = requireUser();

    qint64 stamp = since;
    QString afterId;
    qint64 mark = since;
    int pages = 0;
    int fetched = 0;
    int written = 0;
    while (true) {
        Page answer = co_await fetchPage(store, table, userId, stamp, afterId, m_tuning.pageSize);
        QList<QJsonObject>& page = answer.rows;
        if (page.isEmpty()) {
            if (pages == 0) {
                logSync(u"无需下载"_s, std::nullopt, u"checkpoint=%1"_s.arg(since), table);
                co_await updateCheckpoint(store, CheckpointSide::Download, kEmptyDownloadMark, 0, table, true);
                wentThrough(table);
                co_return 0;
            }
            break;
        }
        if (pages == 0)
            logSync(u"下载中"_s, page.size(), std::nullopt, table);
        ++pages;
        fetched += int(page.size());
        const bool full = page.size() >= m_tuning.pageSize;
        const QList<std::optional<qint64>> times = serverTimes(page, answer.answeredAtMs);
        const QJsonValue lastId = page.last().value(u"id"_s);
        ApplyResult applied;
        try {
            // The merge job takes the page's only copy: it is freed on the worker.
            applied = co_await applyRows(store, table, std::move(page), false, answer.answeredAtMs);
        } catch (const PastGenerationError&) {
            throw;
        } catch (const std::exception& e) {
            logSync(u"下载失败"_s, std::nullopt, errorText(e), table);
            throw;
        }
        written += applied.written;
        const qint64 upTo = downloadMarkAfter(times, full, answer.answeredAtMs);
        if (upTo > mark) {
            mark = upTo;
            co_await updateCheckpoint(store, CheckpointSide::Download, mark, written, table);
        }
        // The walk goes on after the page's last row, while that row names where it stands among the backend's: rows
        // after one without a usable time, or stamped later than the answer, are of the same kind.
        if (!full || !times.last() || !lastId.isString())
            break;
        stamp = *times.last();
        afterId = lastId.toString();
        if (pages >= m_tuning.maxPages && mark > since) {
            logSync(u"下载达到最大页数限制"_s, fetched, std::nullopt, table);
            break;
        }
    }
    logSync(u"下载成功"_s, written, std::nullopt, table);
    wentThrough(table);
    co_return written;
}

QCoro::Task<> SimpleSyncService::downloadAllChanges(BoundStore store, Progress progress)
{
    const QStringList& tables = synced::tableNames();
    int done = 0;
    for (const QString& table : tables) {
        try {
            co_await downloadChanges(store, table);
        } catch (const PastGenerationError&) {
            throw;
        } catch (const BackendSilentError&) {
            throw;
        } catch (const std::exception& e) {
            logSync(u"下载失败"_s, std::nullopt, errorText(e), table);
            noteFailure(table, e);
        }
        ++done;
        if (progress)
            progress(done, int(tables.size()));
        co_await clockDelay(m_clock, std::chrono::milliseconds(0));
    }
}

QCoro::Task<> SimpleSyncService::syncBidirectional(BoundStore store, Progress progress)
{
    logSync(u"开始双向增量同步"_s, 12);
    try {
        co_await uploadAllChanges(store);
        co_await downloadAllChanges(store, progress);
    } catch (const PastGenerationError&) {
        throw;
    } catch (const std::exception& e) {
        logSync(u"双向增量同步失败"_s, std::nullopt, errorText(e));
        throw;
    }
    logSync(u"双向增量同步完成"_s, 12);
}

// ---- applying server rows ----

QCoro::Task<int> SimpleSyncService::applyServerChanges(BoundStore store, QString table, QList<QJsonObject> rows,
                                                       bool realtimeDelete, std::optional<qint64> answeredAtMs)
{
    const ApplyResult result =
        co_await applyRows(store, table, std::move(rows), realtimeDelete, answeredAtMs.value_or(m_clock.nowMs()));
    if (!result.errors.isEmpty())
        throw std::runtime_error(result.errors.first().toStdString());
    co_return result.written;
}

QCoro::Task<SimpleSyncService::ApplyResult> SimpleSyncService::applyRows(BoundStore store, QString table,
                                                                         QList<QJsonObject> rows, bool realtimeDelete,
                                                                         qint64 answeredAtMs)
{
    if (rows.isEmpty())
        co_return ApplyResult{};
    requireSyncedTable(table);
    requireNotHeld();
    const MergeContext context{realtimeDelete, store.rowsOwner(), deviceId(), m_clock.nowMs(), answeredAtMs};
    auto job = [table, key = userKey(), rows = std::move(rows), context](SqliteService& s) {
        SyncedTableStore tables(s);
        return mergePage(tables, table, key, rows, context);
    };
    ApplyResult result;
    try {
        result = co_await store.writeRowsIn(std::move(job), JobLane::Background);
    } catch (const PastGenerationError&) {
        throw;
    } catch (const std::exception& e) {
        // Thrown as it came: a failure of the store (isStoreFailure) fails the step, to be tried again.
        logSync(u"事务失败"_s, std::nullopt, errorText(e), table);
        throw;
    }
    // One line per reason, with the number of rows it holds for: a page of refused rows is one line, not hundreds.
    // A version logged before (fetched again as it is stamped within the answer's second or later) is not counted.
    QStringList reasons;
    QHash<QString, int> rowsFor;
    for (qsizetype i = 0; i < result.errors.size(); ++i) {
        if (m_loggedRefusals.contains(result.failedVersions[i]))
            continue;
        m_loggedRefusals.insert(result.failedVersions[i]);
        if (rowsFor[result.errors[i]]++ == 0)
            reasons.append(result.errors[i]);
    }
    for (const QString& reason : std::as_const(reasons))
        logSync(u"应用记录失败"_s, rowsFor.value(reason), reason, table);
    for (const Conflict& conflict : std::as_const(result.conflicts)) {
        qint64& logged = m_loggedConflicts[table + u'\n' + conflict.recordId];
        if (conflict.serverStamp <= logged)
            continue;
        logged = conflict.serverStamp;
        logSync(u"同步冲突"_s, std::nullopt, conflict.text, table);
    }
    co_return result;
}

SimpleSyncService::ApplyResult SimpleSyncService::mergePage(SyncedTableStore& tables, const QString& table,
                                                            const QString& key, const QList<QJsonObject>& rows,
                                                            MergeContext context)
{
    // The whole page is one job, so nothing (an upload included) changes what is unsent while it merges.
    const auto cp = tables.checkpoint(table, key);
    const qint64 uploadedUpTo = cp ? cp->lastUploadTimestamp : 0;
    QSet<QString> failing;
    for (const DeadLetter& letter : tables.deadLetters(table))
        failing.insert(letter.recordId);
    ApplyResult result;
    QStringList superseded;
    QStringList heldByBackend; // rows with a dead letter that the backend holds as they are here
    const synced::ServerRowFacts facts{context.realtimeDelete, context.nowMs, cp ? cp->lastDownloadTimestamp : 0, {}};
    // The versions of the page's rows that this device now holds as the backend does: those written here and
    // those that say what the local row says.
    const bool keepsAgreed = !synced::isKeyedByDevice(table);
    const QStringList columns = keepsAgreed ? tables.columns(table) : QStringList();
    QHash<QString, AgreedVersion> agreed;
    const auto agree = [&](const QString& id, const QVariantMap& server) {
        const qint64 stamp = synced::safeParseInt(server.value(kServerUpdatedAt));
        if (keepsAgreed && stamp > 0)
            agreed.insert(id, {id, stamp, synced::contentDigest(server, columns)});
    };
    const auto decide = [&](const QVariantMap& server, const std::optional<QVariantMap>& local) {
        const bool deletion = synced::isDeleted(server.value(u"is_deleted"_s));
        if (!local) {
            if (deletion)
                return MergeAction::Skip;
            agree(synced::recordId(table, server), server);
            return MergeAction::Insert;
        }
        const QString id = synced::recordId(table, *local);
        const bool pending = localTime(*local) > uploadedUpTo || failing.contains(id);
        synced::ServerRowFacts rowFacts = facts;
        if (pending && keepsAgreed)
            rowFacts.agreed = tables.agreedVersion(table, id);
        const synced::ConflictSide side = synced::weigh(server, *local, pending, context.deviceId, rowFacts);
        if (side.conflict) {
            const qint64 stamp = synced::safeParseInt(server.value(kServerUpdatedAt));
            result.conflicts.append({id, stamp > 0 ? stamp : context.nowMs,
                                     id + u": "_s + (side.serverWins ? u"server wins, "_s : u"local wins, "_s)
                                         + side.reason});
        }
        if (!side.serverWins) {
            if (synced::sameContent(server, *local)) {
                agree(id, server);
                if (failing.contains(id))
                    heldByBackend.append(id);
            }
            return MergeAction::Skip;
        }
        agree(id, server);
        if (!pending)
            return MergeAction::Update;
        superseded.append(id);
        return MergeAction::Supersede;
    };
    const auto matchArgs = [&table](const QVariantMap& row) { return synced::matchArgs(table, row); };

    for (qsizetype start = 0; start < rows.size(); start += kApplyChunk) {
        QList<QVariantMap> chunk;
        QList<qsizetype> positions; // of the chunk's rows in `rows`
        for (qsizetype i = start; i < std::min(rows.size(), start + kApplyChunk); ++i) {
            const QString problem = synced::serverRowProblem(table, rows[i], context.owner, context.realtimeDelete,
                                                             context.answeredAtMs);
            if (!problem.isEmpty()) {
                result.errors.append(problem);
                result.failedVersions.append(failedVersion(table, rows[i], problem));
                continue;
            }
            chunk.append(synced::fromServerRow(rows[i]));
            positions.append(i);
        }
        agreed.clear();
        const MergeOutcome outcome =
            tables.mergeRows(table, synced::identity(table).matchColumns, chunk, matchArgs, decide);
        result.written += outcome.written;
        for (qsizetype f = 0; f < outcome.failedPositions.size(); ++f) {
            result.errors.append(outcome.errors.value(f));
            result.failedVersions.append(
                failedVersion(table, rows[positions[outcome.failedPositions[f]]], outcome.errors.value(f)));
            agreed.remove(synced::recordId(table, chunk[outcome.failedPositions[f]]));
        }
        tables.saveAgreedVersions(table, agreed.values());
    }
    // A superseded change is not retried, nor one the backend is seen to hold as it is here.
    tables.removeDeadLetters(table, superseded + heldByBackend);
    return result;
}

// ---- batch exchange ----

QCoro::Task<> SimpleSyncService::syncBidirectionalBatch(BoundStore store, Progress progress)
{
    logSync(u"开始批量同步"_s, 12);
    const QString userId = requireUser();
    const qint64 now = m_clock.nowMs();

    QJsonObject upload;
    QJsonObject download;
    QHash<QString, BatchUpload> kept;
    QStringList perTable;
    QHash<QString, qint64> downloadSince;
    // What one table puts into the call, gathered in one job.
    struct Collected {
        qint64 downloadSince = 0;
        qint64 heldBack = 0;
        bool tooLarge = false;
        QJsonArray converted;
        BatchUpload upload;
    };
    for (const QString& table : synced::tableNames()) {
        std::optional<QString> failure;
        Collected collected;
        try {
            co_await reconcileBeforeUpload(store, table);
            auto collect = [table, key = userKey(), userId, now, deviceId = deviceId()](SyncedTableStore& tables) {
                Collected out;
                const auto cp = tables.checkpoint(table, key);
                out.downloadSince = cp ? cp->lastDownloadTimestamp : 0;
                UploadReader reader(table, cp ? cp->lastUploadTimestamp : 0, deviceId);
                out.heldBack = reader.open(tables);
                QList<QVariantMap> rows;
                if (table == u"usage_events"_s) {
                    rows = reader.next(tables, kBatchRowLimit + 1);
                    out.tooLarge = rows.size() > kBatchRowLimit;
                } else {
                    for (QList<QVariantMap> chunk = reader.next(tables, kUploadChunk); !chunk.isEmpty();
                         chunk = reader.next(tables, kUploadChunk))
                        rows.append(chunk);
                }
                if (!out.tooLarge && !rows.isEmpty()) {
                    rows = synced::deduplicate(table, rows);
                    out.converted = toServerRows(table, rows, userId, now);
                    out.tooLarge = table == u"usage_events"_s
                                   && QJsonDocument(out.converted).toJson(QJsonDocument::Compact).size()
                                          > kBatchJsonLimit;
                }
                // Rows that go the per-table way are read again there: these are freed here, on the worker.
                if (out.tooLarge)
                    out.converted = {};
                else
                    out.upload = {rows, reader.safeMark(), reader.deadLetterIds()};
                return out;
            };
            collected = co_await tableJob(store, std::move(collect));
        } catch (const PastGenerationError&) {
            throw;
        } catch (const std::exception& e) {
            failure = errorText(e);
            noteFailure(table, e);
        }
        if (failure) {
            logSync(u"收集上传数据失败"_s, std::nullopt, failure, table);
            // Its download still starts at its own checkpoint, read again; unread, the table stays out of the call
            // rather than being asked for all its rows.
            try {
                const std::optional<SyncCheckpoint> cp = co_await checkpoint(store, table);
                downloadSince.insert(table, cp ? cp->lastDownloadTimestamp : 0);
            } catch (const PastGenerationError&) {
                throw;
            } catch (const std::exception&) {
            }
            continue;
        }
        downloadSince.insert(table, collected.downloadSince);
        if (collected.heldBack > 0)
            logSync(u"跳过 dead letter 记录"_s, collected.heldBack, std::nullopt, table);
        if (collected.tooLarge) {
            logSync(u"usage_events 数据量过大，降级到传统通道"_s);
            perTable.append(table);
            continue;
        }
        if (collected.upload.rows.isEmpty())
            continue;
        upload.insert(table, collected.converted);
        kept.insert(table, collected.upload);
    }
    for (const QString& table : synced::tableNames()) {
        if (!perTable.contains(table) && downloadSince.contains(table))
            download.insert(table, downloadRequest(downloadSince.value(table), m_tuning.pageSize));
    }
    QJsonObject body;
    if (!upload.isEmpty())
        body.insert(u"upload"_s, upload);
    if (!download.isEmpty())
        body.insert(u"download"_s, download);
    logSync(u"调用 batch-sync"_s, upload.size(), u"上传 %1 表, 下载 %2 表"_s.arg(upload.size()).arg(download.size()));
    // The rows were read in the work's generation: refused once it has ended, however long the call waited for
    // its token.
    const FunctionResponse response =
        co_await m_backend.functions().invoke(u"batch-sync"_s, body, m_tuning.batchTimeout, requestStamp(store),
                                             ExpectedAnswer::Object);
    if (response.status != 200) {
        throw std::runtime_error(
            u"batch-sync 返回 %1: %2"_s.arg(response.status).arg(jsonText(response.data)).toStdString());
    }
    const QJsonObject data = response.data.toObject();
    // The results of each side that was asked for: an answer without them settles nothing and is no success.
    if ((!upload.isEmpty() && !data.value(u"upload_results"_s).isObject())
        || (!download.isEmpty() && !data.value(u"download_results"_s).isObject()))
        throw std::runtime_error("batch-sync answered without its results");
    const QJsonObject uploadResults = typed(data, u"upload_results"_s, QJsonValue::Object).toObject();
    const QJsonObject downloadResults = typed(data, u"download_results"_s, QJsonValue::Object).toObject();

    for (auto it = uploadResults.begin(); it != uploadResults.end(); ++it) {
        if (!it.value().isObject())
            throw std::runtime_error("an upload result is not an object");
        if (!kept.contains(it.key()))
            continue; // a table that sent nothing (or an unknown name) has nothing to settle
        std::optional<QString> failure;
        try {
            co_await handleBatchUploadResult(store, it.key(), it.value().toObject(), kept.take(it.key()),
                                             response.answeredAtMs);
        } catch (const PastGenerationError&) {
            throw;
        } catch (const std::exception& e) {
            failure = errorText(e);
            noteFailure(it.key(), e);
        }
        if (failure)
            logSync(u"处理上传结果失败"_s, std::nullopt, failure, it.key());
    }
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        logSync(u"处理上传结果失败"_s, std::nullopt, u"no result for the table"_s, it.key());
        noteFailure(it.key(), std::runtime_error("batch-sync answered without the table's upload result"));
    }
    for (auto it = download.constBegin(); it != download.constEnd(); ++it) {
        if (downloadResults.contains(it.key()))
            continue;
        logSync(u"处理下载结果失败"_s, std::nullopt, u"no result for the table"_s, it.key());
        noteFailure(it.key(), std::runtime_error("batch-sync answered without the table's download result"));
    }
    co_await releaseOnWorker(store, std::move(kept), std::move(upload), std::move(body));

    const int total = int(downloadResults.size() + perTable.size());
    int done = 0;
    for (auto it = downloadResults.begin(); it != downloadResults.end(); ++it) {
        if (!it.value().isObject())
            throw std::runtime_error("a download result is not an object");
        const QString table = it.key();
        const QJsonObject result = it.value().toObject();
        if (!synced::isSynced(table)) {
            ++done;
            continue; // names come only from the catalogue
        }
        if (result.value(u"has_more"_s).toBool(false)) {
            logSync(table + u" 有更多数据，降级到传统分页下载"_s);
            if (!perTable.contains(table))
                perTable.append(table);
        } else {
            std::optional<QString> failure;
            try {
                co_await handleBatchDownloadResult(store, table, result, response.answeredAtMs);
            } catch (const PastGenerationError&) {
                throw;
            } catch (const std::exception& e) {
                failure = errorText(e);
                noteFailure(table, e);
            }
            if (failure)
                logSync(u"处理下载结果失败"_s, std::nullopt, failure, table);
        }
        ++done;
        if (progress)
            progress(done, total);
    }
    for (const QString& table : std::as_const(perTable)) {
        std::optional<QString> failure;
        try {
            co_await uploadChanges(store, table);
            co_await downloadChanges(store, table);
        } catch (const PastGenerationError&) {
            throw;
        } catch (const BackendSilentError&) {
            throw;
        } catch (const std::exception& e) {
            failure = errorText(e);
            noteFailure(table, e);
        }
        if (failure)
            logSync(u"降级同步失败"_s, std::nullopt, failure, table);
        ++done;
        if (progress)
            progress(done, std::max(total, done));
    }
    logSync(u"批量同步完成"_s, 12);
}

QCoro::Task<> SimpleSyncService::handleBatchUploadResult(BoundStore store, QString table, QJsonObject result,
                                                         BatchUpload upload, qint64 answeredAtMs)
{
    const bool success = typed(result, u"success"_s, QJsonValue::Bool).toBool(false);
    const qint64 count = synced::safeParseInt(typed(result, u"count"_s, QJsonValue::Double));
    const QJsonObject serverTimes = typed(result, u"server_timestamps"_s, QJsonValue::Object).toObject();
    const QJsonValue failedValue = typed(result, u"failed_indices"_s, QJsonValue::Array);
    const bool namesFailures = failedValue.isArray();

    // Without "success" the rows count as written only when the answer names exactly which ones were not.
    if (!success && !namesFailures) {
        logSync(u"批量上传失败"_s, std::nullopt, optionalError(result.value(u"error"_s)), table);
        noteFailure(table, std::runtime_error(jsonText(result.value(u"error"_s)).toStdString()));
        co_return;
    }
    QSet<int> failed;
    for (const QJsonValue& index : failedValue.toArray()) {
        if (!index.isDouble())
            throw std::runtime_error("a failed index is not a number");
        failed.insert(index.toInt());
    }
    synced::UploadAnswer answer = synced::UploadAnswer::fromServerTimes(serverTimes, std::move(failed), answeredAtMs);
    // The job holds the only copy of the rows, so that they are freed on the worker with it.
    auto settle = [table, upload = std::move(upload), answer = std::move(answer), key = userKey(),
                   now = m_clock.nowMs()](SyncedTableStore& tables) {
        synced::SettledUpload settled = synced::settleUpload(tables, table, upload.rows, answer, upload.deadLetterIds,
                                                             u"batch upload failed"_s, now);
        // Rows that did not go up have their dead letters now: the mark moves on past them.
        saveMark(tables, key, now, CheckpointSide::Upload, upload.mark, settled.uploaded.size(), table);
        settled.uploaded.clear(); // freed here, on the worker
        return settled;
    };
    const synced::SettledUpload settled = co_await tableJob(store, std::move(settle));
    if (settled.serverTimeFailure)
        logSync(u"更新服务器时间戳失败（非致命错误）"_s, std::nullopt, settled.serverTimeFailure, table);
    logSync(u"批量上传结果"_s, count, std::nullopt, table);
    if (const qsizetype failed = settled.refused + settled.notNamed; failed > 0)
        logSync(u"部分上传成功"_s, count, u"%1 records failed, tracked in dead_letters"_s.arg(failed), table);
}

QCoro::Task<> SimpleSyncService::handleBatchDownloadResult(BoundStore store, QString table, QJsonObject result,
                                                           qint64 answeredAtMs)
{
    if (typed(result, u"success"_s, QJsonValue::Bool).toBool(false) != true) {
        logSync(u"批量下载失败"_s, std::nullopt, optionalError(result.value(u"error"_s)), table);
        noteFailure(table, std::runtime_error(jsonText(result.value(u"error"_s)).toStdString()));
        co_return;
    }
    const QJsonArray records = typed(result, u"records"_s, QJsonValue::Array).toArray();
    if (records.isEmpty()) {
        co_await updateCheckpoint(store, CheckpointSide::Download, kEmptyDownloadMark, 0, table, true);
        co_return;
    }
    QList<QJsonObject> rows;
    for (const QJsonValue& record : records) {
        if (!record.isObject())
            throw std::runtime_error("a downloaded record is not an object");
        rows.append(record.toObject());
    }
    // The records come oldest first, all of those changed since the checkpoint (has_more is false).
    const QList<std::optional<qint64>> times = serverTimes(rows, answeredAtMs);
    const ApplyResult applied = co_await applyRows(store, table, std::move(rows), false, answeredAtMs);
    const qint64 upTo = downloadMarkAfter(times, false, answeredAtMs);
    co_await updateCheckpoint(store, CheckpointSide::Download, upTo, applied.written, table, true);
    logSync(u"批量下载结果"_s, applied.written, std::nullopt, table);
}

// ---- first sync, tombstones ----

QCoro::Task<std::optional<LocalAccount>> SimpleSyncService::localAccount(BoundStore store)
{
    auto readAccount = [](SqliteService& s) { return s.account().getLocalAccount(); };
    co_return co_await store.run(std::move(readAccount));
}

QCoro::Task<int> SimpleSyncService::restoreIfBackendEmpty(BoundStore store)
{
    const QString userId = requireUser();
    // Only for the account the local data belongs to; a different one gets it only once the user let it.
    const std::optional<LocalAccount> account = co_await localAccount(store);
    if (!account || account->userId != userId) {
        logSync(u"本地数据不属于当前账号：不恢复上传"_s);
        co_return 0;
    }
    int marked = 0;
    for (const QString& table : synced::tableNames()) {
        // Synced before under any user id: after the backend lost its users, the same person signs up again and
        // gets a new user id over the store they kept, rows of their other devices included.
        auto syncedBefore = [table](SyncedTableStore& tables) {
            return tables.syncedBefore(table) && tables.liveRowCount(table) > 0;
        };
        if (!co_await tableJob(store, std::move(syncedBefore)))
            continue;
        const Query query = Query{}.select(synced::identity(table).idColumn).eq(u"user_id"_s, userId).limit(1);
        if (!(co_await m_backend.rest().select(table, query, std::nullopt, requestStamp(store))).isEmpty())
            continue;
        // Rows downloaded from other devices carry no local change: without this they would never go up again.
        auto mark = [table, key = userKey()](SyncedTableStore& tables) {
            const int count = tables.markLiveRowsChanged(table);
            if (auto cp = tables.checkpoint(table, key)) {
                cp->lastUploadTimestamp = 0;
                tables.saveCheckpoint(*cp);
            }
            return count;
        };
        const int count = co_await tableJob(store, std::move(mark));
        logSync(u"后端无此表数据：重新上传全部本地记录"_s, count, std::nullopt, table);
        marked += count;
    }
    co_return marked;
}

QCoro::Task<bool> SimpleSyncService::isFirstSync(BoundStore store)
{
    auto job = [key = userKey()](SyncedTableStore& tables) {
        for (const QString& table : synced::tableNames()) {
            const auto cp = tables.checkpoint(table, key);
            if (!cp || cp->lastDownloadTimestamp == 0)
                return true;
        }
        return false;
    };
    co_return co_await tableJob(store, std::move(job));
}

QCoro::Task<> SimpleSyncService::downloadTodayPriority(BoundStore store)
{
    requireUser();
    const qint64 midnight = m_clock.now().date().startOfDay().toMSecsSinceEpoch();
    std::optional<QString> failure;
    try {
        QJsonObject download;
        for (const QString& table : synced::tableNames())
            download.insert(table, downloadRequest(midnight, m_tuning.pageSize));
        logSync(u"首次同步：优先下载今天的数据"_s);
        QJsonObject body;
        body.insert(u"download"_s, download);
        const FunctionResponse response =
            co_await m_backend.functions().invoke(u"batch-sync"_s, body, m_tuning.firstSyncTimeout,
                                                  requestStamp(store), ExpectedAnswer::Object);
        if (response.status != 200)
            co_return;
        const QJsonObject results = response.data.toObject().value(u"download_results"_s).toObject();
        int total = 0;
        for (auto it = results.begin(); it != results.end(); ++it) {
            const QJsonObject result = it.value().toObject();
            if (!synced::isSynced(it.key()) || result.value(u"success"_s).toBool(false) != true)
                continue;
            QList<QJsonObject> rows;
            for (const QJsonValue& record : result.value(u"records"_s).toArray())
                rows.append(record.toObject());
            if (!rows.isEmpty())
                total += (co_await applyRows(store, it.key(), rows, false, response.answeredAtMs)).written;
        }
        logSync(u"首次同步：今天数据已加载"_s, total);
    } catch (const PastGenerationError&) {
        throw;
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (failure)
        logSync(u"首次同步：今天数据加载失败（不影响全量同步）"_s, std::nullopt, failure);
}

QCoro::Task<TombstoneCleanup> SimpleSyncService::cleanupTombstones()
{
    const qint64 cutoff = m_clock.now().addDays(-30).toMSecsSinceEpoch();
    logSync(u"清理墓碑记录"_s, 12);
    // Signed out, nothing waits to go up: every old tombstone goes. Signed in, only those the backend has.
    const bool localOnly = m_backend.currentUserId().isEmpty();
    auto job = [key = userKey(), cutoff, localOnly](SyncedTableStore& tables) {
        TombstoneCleanup out;
        for (const QString& table : synced::tableNames()) {
            try {
                int count = 0;
                if (localOnly) {
                    count = tables.deleteTombstonesBefore(table, cutoff);
                } else if (const auto cp = tables.checkpoint(table, key)) {
                    QSet<QString> failing;
                    for (const DeadLetter& letter : tables.deadLetters(table))
                        failing.insert(letter.recordId);
                    QList<qint64> ids;
                    for (const QVariantMap& row : tables.uploadedTombstones(table, cutoff, cp->lastUploadTimestamp)) {
                        if (!failing.contains(synced::recordId(table, row)))
                            ids.append(row.value(u"rowid"_s).toLongLong());
                    }
                    count = tables.deleteRowsById(table, ids);
                }
                out.removed.insert(table, count);
            } catch (const std::exception& e) {
                out.failed.insert(table, errorText(e));
                out.removed.insert(table, 0);
            }
        }
        return out;
    };
    const BoundStore store = bind(u"tombstone cleanup"_s);
    const TombstoneCleanup cleaned = co_await tableJob(store, std::move(job));
    for (const QString& table : synced::tableNames()) {
        if (cleaned.failed.contains(table))
            logSync(u"清理失败"_s, std::nullopt, cleaned.failed.value(table), table);
        else if (cleaned.removed.value(table) > 0)
            logSync(u"清理完成"_s, cleaned.removed.value(table), std::nullopt, table);
    }
    co_return cleaned;
}

QCoro::Task<qint64> SimpleSyncService::heldBackCount(BoundStore store)
{
    auto job = [](SyncedTableStore& tables) { return tables.countDeadLetters(kMaxFailures); };
    co_return co_await tableJob(store, std::move(job));
}

QCoro::Task<qint64> SimpleSyncService::pendingUploadCount()
{
    // Counted against the checkpoints of the account the local data belongs to: after another account signed
    // in, what the former one never received is what would be lost.
    const BoundStore store = bind(u"pending upload count"_s);
    const std::optional<LocalAccount> owner = co_await localAccount(store);
    const QString key = owner && !owner->userId.isEmpty() ? owner->userId : userKey();
    auto job = [key](SyncedTableStore& tables) {
        qint64 pending = 0;
        for (const QString& table : synced::tableNames()) {
            const auto cp = tables.checkpoint(table, key);
            pending += countNotUploaded(tables, table, cp ? cp->lastUploadTimestamp : 0);
        }
        return pending;
    };
    co_return co_await tableJob(store, std::move(job));
}

} // namespace orvane
