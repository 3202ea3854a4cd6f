#pragma once

#include "store/usage_summary_batch.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

namespace orvane {

class StatementCache;

// A batch of recorded events inside one transaction. New rows wait here and are written many to a statement:
// one statement per row would cost each row its own statement journal and its own run of the insert triggers'
// programs. The summaries of the written rows are added in one go (UsageSummaryBatch).
class UsageEventBatch final {
public:
    // The insert of `rows` new rows (64, 16, 4 or 1), each with the values of one row in the order handed to
    // add(): id, platform, device_id, device_name, device_type, category, key, app_name, title, type, start_time,
    // end_time, duration_seconds, created_at, local_updated_at, is_synced.
    static const QString& insertStatement(qsizetype rows);

    // Opens the batch; run it inside the batch's transaction.
    explicit UsageEventBatch(StatementCache& statements);

    // Whether a waiting row belongs to this segment (the de-duplicating lookup cannot see it yet).
    bool holds(const QString& deviceId, const QString& category, const QString& key, qint64 start) const;
    // Keeps a new row until the next flush; `values` as for insertStatement, the first being the row's id.
    void add(QVariantList values, const QString& deviceId, const QString& category, const QString& key,
             qint64 start);

    // Writes the waiting rows and summarises every row written so far. Needed before a lookup might meet a waiting
    // row and before an update of events, whose triggers take the old row out of the summaries.
    void flush();
    // Flushes and hands the summaries back to the triggers; must run before the transaction commits.
    void finish();

    // The rows refused for a fault of their own (a constraint, a value the column cannot hold), by id, with the
    // error: they are not stored, and the rest of the batch is.
    const QHash<QString, QString>& refused() const { return m_refused; }

private:
    void writeWaiting();
    void writeRows(qsizetype first, qsizetype count);

    StatementCache& m_statements;
    UsageSummaryBatch m_summaries;
    QList<QVariantList> m_waiting;
    QSet<QString> m_waitingSegments;
    QHash<QString, QString> m_refused;
};

} // namespace orvane
