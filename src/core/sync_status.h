#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace orvane {

// The two process-wide values of sync that the interface shows: the progress of a full sync (0 to 1 while it
// runs, nothing otherwise) and the text of the last full sync's failure (nothing after a good sync), else that of
// local edits that keep failing to go up (nothing once they have). The sync service implements it; the title
// bar's indicator and the settings page listen to it.
class SyncStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<double> syncProgress() const = 0;
    virtual std::optional<QString> lastSyncError() const = 0;

signals:
    void syncProgressChanged();
    void lastSyncErrorChanged();
};

} // namespace orvane
