#include "store/usage_summary_batch.h"

#include "store/statement_cache.h"
#include "store/usage_day_totals.h"
#include "store/usage_event_summaries.h"

using namespace Qt::StringLiterals;

namespace orvane {

void UsageSummaryBatch::ensure(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS usage_summaries_deferred (batch INTEGER)");
}

UsageSummaryBatch::UsageSummaryBatch(StatementCache& statements)
    : m_statements(statements), m_summarisedUpTo(largestRowId())
{
    m_statements.execute(u"INSERT INTO usage_summaries_deferred (batch) VALUES (1)"_s);
}

// New rows of usage_events take the next rowid after the largest (the table has no AUTOINCREMENT and rows are
// only soft-deleted while a batch runs), so the rows above the mark are exactly the batch's new ones.
qint64 UsageSummaryBatch::largestRowId()
{
    return m_statements.scalar(u"SELECT IFNULL(MAX(rowid), 0) FROM usage_events"_s).toLongLong();
}

void UsageSummaryBatch::flush()
{
    const qint64 last = largestRowId();
    if (last <= m_summarisedUpTo)
        return;
    m_statements.execute(UsageDayTotals::addEventsQuery(), {m_summarisedUpTo});
    for (const QString& query : UsageEventSummaries::addEventsQueries())
        m_statements.execute(query, {m_summarisedUpTo});
    m_summarisedUpTo = last;
}

void UsageSummaryBatch::finish()
{
    flush();
    m_statements.execute(u"DELETE FROM usage_summaries_deferred"_s);
}

} // namespace orvane
