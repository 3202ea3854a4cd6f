#pragma once

#include <QtGlobal>

#include <SQLiteCpp/Database.h>

namespace orvane {
class StatementCache;
}

namespace orvane {

// Keeps the summaries of usage_events (day totals, longest span per day, device names) for a batch of recorded
// events in one write per day and group, where the insert triggers would write them once per event. While the
// batch is open, the table usage_summaries_deferred holds a row and the insert triggers stand aside; the row is
// written and removed inside the batch's own transaction, so no other writer or connection ever sees it, and
// every update and delete of events keeps the summaries through its triggers as before.
class UsageSummaryBatch final {
public:
    // The condition the insert triggers add to their WHEN.
    static constexpr const char* kTriggersActive = "NOT EXISTS (SELECT 1 FROM usage_summaries_deferred)";

    static void ensure(SQLite::Database& db); // creates the (empty) table

    // Opens the batch; run it inside the batch's transaction. Its statements come from `statements`, which keeps
    // them prepared from one batch to the next.
    explicit UsageSummaryBatch(StatementCache& statements);
    UsageSummaryBatch(const UsageSummaryBatch&) = delete;
    UsageSummaryBatch& operator=(const UsageSummaryBatch&) = delete;

    // Summarises the events inserted since the batch opened or since the last flush. Needed before an update of
    // events, whose triggers take the old row out of the summaries: it must be in them first.
    void flush();
    // Flushes and hands the summaries back to the triggers; must run before the transaction commits. When the
    // transaction rolls back instead, the row goes with it.
    void finish();

private:
    qint64 largestRowId();

    StatementCache& m_statements;
    qint64 m_summarisedUpTo; // the largest rowid of usage_events already in the summaries
};

} // namespace orvane
