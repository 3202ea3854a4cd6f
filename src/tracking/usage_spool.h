#pragma once

#include "core/records/usage_event.h"

#include <QList>
#include <QString>

#include <functional>

namespace orvane {

// A file of usage events, one JSON object per line, that keeps batches the store could not take until they
// can be written again. Lines are only appended; a replay first moves the file aside, so that lines appended
// while the replay writes are kept for the next one.
class UsageSpool final {
public:
    using Writer = std::function<void(const QList<UsageEvent>& events)>;

    explicit UsageSpool(QString path); // creates the folder, private to the user
    const QString& path() const { return m_path; }

    // "usage_events_spool.jsonl" in a private folder of the application data folder.
    static QString defaultPath();

    // Throws std::runtime_error when the file cannot be written.
    void append(const QList<UsageEvent>& events) const;

    // Hands every readable line to the writer; events the writer refuses (by throwing) are appended again.
    // Unreadable lines are dropped. Throws when the file cannot be read or the refused events cannot be kept.
    void replay(const Writer& writer) const;
    // Removes every event the spool holds without writing it; returns how many there were. Throws as replay.
    qsizetype drop() const;

private:
    void replayAside(const Writer& writer) const;

    QString m_path;
    QString m_asidePath;
};

} // namespace orvane
