#include "store/usage_event_batch.h"

#include "store/sql.h"
#include "store/statement_cache.h"
#include "store/store_fault.h"

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// Rows per statement, largest first: a batch of 100 rows takes four statements, and only these few are prepared.
constexpr qsizetype kRowsPerStatement[] = {64, 16, 4, 1};

QString segmentKey(const QString& deviceId, const QString& category, const QString& key, qint64 start)
{
    return deviceId + QChar(0x1f) + category + QChar(0x1f) + key + QChar(0x1f) + QString::number(start);
}

QString buildInsertStatement(qsizetype rows)
{
    const QString row = u"("_s + sql::placeholders(16) + u")"_s;
    QStringList values;
    for (qsizetype i = 0; i < rows; ++i)
        values.append(row);
    return u"INSERT INTO usage_events (id, platform, device_id, device_name, device_type, category, key, app_name, "
            "title, type, start_time, end_time, duration_seconds, created_at, local_updated_at, is_synced) VALUES "_s
        + values.join(u", "_s);
}

} // namespace

const QString& UsageEventBatch::insertStatement(qsizetype rows)
{
    static const QHash<qsizetype, QString> statements = [] {
        QHash<qsizetype, QString> built;
        for (const qsizetype count : kRowsPerStatement)
            built.insert(count, buildInsertStatement(count));
        return built;
    }();
    return *statements.constFind(rows);
}

UsageEventBatch::UsageEventBatch(StatementCache& statements) : m_statements(statements), m_summaries(statements) {}

bool UsageEventBatch::holds(const QString& deviceId, const QString& category, const QString& key, qint64 start) const
{
    return m_waitingSegments.contains(segmentKey(deviceId, category, key, start));
}

void UsageEventBatch::add(QVariantList values, const QString& deviceId, const QString& category, const QString& key,
                          qint64 start)
{
    m_waiting.append(std::move(values));
    m_waitingSegments.insert(segmentKey(deviceId, category, key, start));
}

void UsageEventBatch::flush()
{
    writeWaiting();
    m_summaries.flush();
}

void UsageEventBatch::finish()
{
    writeWaiting();
    m_summaries.finish();
}

void UsageEventBatch::writeWaiting()
{
    qsizetype written = 0;
    for (const qsizetype rows : kRowsPerStatement) {
        while (m_waiting.size() - written >= rows) {
            writeRows(written, rows);
            written += rows;
        }
    }
    m_waiting.clear();
    m_waitingSegments.clear();
}

// A statement stands or falls as a whole: when one of its rows is at fault, its rows are written one by one, so
// that only that row is left out.
void UsageEventBatch::writeRows(qsizetype first, qsizetype count)
{
    const StatementUse insert = m_statements.get(insertStatement(count));
    int index = 1;
    for (qsizetype row = first; row < first + count; ++row) {
        for (const QVariant& value : m_waiting[row])
            sql::bindValue(*insert, index++, value);
    }
    try {
        insert->exec();
    } catch (const std::exception& e) {
        if (!isRecordsOwnFault(e))
            throw;
        if (count == 1) {
            m_refused.insert(m_waiting[first].first().toString(), QString::fromUtf8(e.what()));
            return;
        }
        for (qsizetype row = first; row < first + count; ++row)
            writeRows(row, 1);
    }
}

} // namespace orvane
