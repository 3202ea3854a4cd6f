#pragma once

#include "store/job_control.h"

#include <QString>

namespace SQLite {
class Database;
}

namespace orvane {

class UsageEventDao;

// Gives every usage event of one type another, in transactions of a few tens of milliseconds each over windows of
// rowids, with pause (see DatabaseWorker::runSliced) called between two. The events that take the old type while
// it runs (recorded meanwhile, or retyped by a job between two slices) are noted by temporary triggers of the
// connection and moved last, with no job in between: when run() returns, no event has the old type. Stopped
// half-way, some events are moved and the others as they were, and the same retyping completes it.
class EventRetyping final {
public:
    // markUnsynced: the moved events are uploaded again (is_synced 0); otherwise is_synced stays as it is.
    EventRetyping(SQLite::Database& db, UsageEventDao& events, QString targetTypeId, QString oldTypeId,
                  bool markUnsynced);
    ~EventRetyping(); // the triggers go; they live only in the connection's memory in any case
    EventRetyping(const EventRetyping&) = delete;
    EventRetyping& operator=(const EventRetyping&) = delete;

    // Returns the events moved.
    int run(const SliceBreak& pause);

private:
    SQLite::Database& m_db;
    UsageEventDao& m_events;
    QString m_target;
    QString m_old;
    bool m_markUnsynced;
};

} // namespace orvane
