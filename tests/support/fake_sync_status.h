#pragma once

#include "core/sync_status.h"

namespace orvane::test {

// The two values of a full sync, set by hand; each setter announces its change as the sync service does.
class FakeSyncStatus final : public SyncStatus {
public:
    std::optional<double> syncProgress() const override { return m_progress; }
    std::optional<QString> lastSyncError() const override { return m_error; }

    void setProgress(std::optional<double> progress)
    {
        m_progress = progress;
        emit syncProgressChanged();
    }
    void setError(std::optional<QString> error)
    {
        m_error = std::move(error);
        emit lastSyncErrorChanged();
    }

private:
    std::optional<double> m_progress;
    std::optional<QString> m_error;
};

} // namespace orvane::test
