#include "store/event_retyping.h"

#include "store/savepoint.h"
#include "store/slice_length.h"
#include "store/sql.h"
#include "store/usage_event_dao.h"

#include <QElapsedTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

void dropNoting(SQLite::Database& db)
{
    db.exec("DROP TRIGGER IF EXISTS temp.retype_noted_insert");
    db.exec("DROP TRIGGER IF EXISTS temp.retype_noted_update");
    db.exec("DROP TABLE IF EXISTS temp.retype_noted");
    db.exec("DROP TABLE IF EXISTS temp.retype_from");
}

} // namespace

EventRetyping::EventRetyping(SQLite::Database& db, UsageEventDao& events, QString targetTypeId, QString oldTypeId,
                             bool markUnsynced)
    : m_db(db), m_events(events), m_target(std::move(targetTypeId)), m_old(std::move(oldTypeId)),
      m_markUnsynced(markUnsynced)
{
}

EventRetyping::~EventRetyping()
{
    try {
        dropNoting(m_db);
    } catch (const std::exception&) {
        // they go with the connection
    }
}

int EventRetyping::run(const SliceBreak& pause)
{
    if (m_target == m_old)
        return 0;
    // The old type is read from a table, never written into the triggers' text.
    dropNoting(m_db);
    m_db.exec("CREATE TEMP TABLE retype_from (id TEXT NOT NULL)");
    m_db.exec("CREATE TEMP TABLE retype_noted (rid INTEGER PRIMARY KEY)");
    sql::execute(m_db, u"INSERT INTO temp.retype_from VALUES (?)"_s, {m_old});
    for (const char* when : {"insert AFTER INSERT", "update AFTER UPDATE OF type"}) {
        m_db.exec(std::string("CREATE TEMP TRIGGER retype_noted_") + when
                  + " ON main.usage_events WHEN NEW.type = (SELECT id FROM retype_from) "
                    "BEGIN INSERT OR IGNORE INTO retype_noted VALUES (NEW.rowid); END");
    }
    const std::optional<std::pair<qint64, qint64>> range = m_events.rowidRange();
    int moved = 0;
    if (range) {
        // A window of rowids a slice: the events of the type may be few or most of a stretch, and every one moved
        // updates its summaries.
        SliceLength window(1000, 200, 200'000);
        for (qint64 after = range->first - 1; after < range->second;) {
            QElapsedTimer took;
            took.start();
            const qint64 upTo = std::min(range->second, after + window.rows());
            moved += m_events.retypeInRowids(m_target, m_old, after, upTo, m_markUnsynced);
            after = upTo;
            window.took(took.elapsed());
            if (after < range->second && pause)
                pause();
        }
    }
    moved += m_events.retypeNoted(m_target, m_old, m_markUnsynced);
    return moved;
}

} // namespace orvane
