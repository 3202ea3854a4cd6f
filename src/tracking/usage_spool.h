#pragma once

#include "core/records/usage_event.h"
#include "store/local_data_id.h"

#include <QList>
#include <QString>

#include <functional>

namespace orvane {

// A file of usage events, one JSON object per line, that keeps batches the store could not take until they
// can be written again. Lines are only appended; a replay first moves the file aside, so that lines appended
// while the replay writes are kept for the next one. Each line records the id of the data its event was made in
// (LocalDataId, as "data_id"), so that no later process replays it into data cleared since; releases that read
// lines without knowing of the id pass over it.
class UsageSpool final {
public:
    using Writer = std::function<void(const QList<UsageEvent>& events)>;

    explicit UsageSpool(QString path); // creates the folder, private to the user
    const QString& path() const { return m_path; }

    // "usage_events_spool.jsonl" in a private folder of the application data folder.
    static QString defaultPath();

    // Events made in the data of id `dataId` (empty: the store could not say which). Throws std::runtime_error
    // when the file cannot be written.
    void append(const QList<UsageEvent>& events, const QString& dataId) const;

    // Hands every readable line of `data` (the store's data of now) to the writer; events the writer refuses (by
    // throwing) are appended again. A line without an id (written by a release before ids, or while the store could
    // not say which data it held) is taken as of `data` when its event began at or after the last clear: one that
    // began before it was made in the data cleared then, or can no longer be told from it.
    // Lines of other data and unreadable lines are dropped; returns how many events of other data were dropped.
    // Throws when the file cannot be read or the refused events cannot be kept.
    qsizetype replay(const Writer& writer, const LocalDataId& data) const;

private:
    qsizetype replayAside(const Writer& writer, const LocalDataId& data) const;

    QString m_path;
    QString m_asidePath;
};

} // namespace orvane
