#include "store/usage_summary_batch.h"

#include "store/sql.h"
#include "store/usage_day_totals.h"
#include "store/usage_event_summaries.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// New rows of usage_events take the next rowid after the largest (the table has no AUTOINCREMENT and rows are
// only soft-deleted while a batch runs), so the rows above the mark are exactly the batch's new ones.
qint64 largestRowId(SQLite::Database& db)
{
    return sql::scalar(db, u"SELECT IFNULL(MAX(rowid), 0) FROM usage_events"_s).toLongLong();
}

} // namespace

void UsageSummaryBatch::ensure(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS usage_summaries_deferred (batch INTEGER)");
}

UsageSummaryBatch::UsageSummaryBatch(SQLite::Database& db) : m_db(db), m_summarisedUpTo(largestRowId(db))
{
    m_db.exec("INSERT INTO usage_summaries_deferred (batch) VALUES (1)");
}

void UsageSummaryBatch::flush()
{
    const qint64 last = largestRowId(m_db);
    if (last <= m_summarisedUpTo)
        return;
    UsageDayTotals::addEvents(m_db, m_summarisedUpTo);
    UsageEventSummaries::addEvents(m_db, m_summarisedUpTo);
    m_summarisedUpTo = last;
}

void UsageSummaryBatch::finish()
{
    flush();
    m_db.exec("DELETE FROM usage_summaries_deferred");
}

} // namespace orvane
