#pragma once

#include "core/wake_up.h"
#include "store/database_worker.h"
#include "store/setting_keys.h"
#include "store/sqlite_service.h"
#include "ui/context/app_context.h"
#include "ui/pages/settings/appearance_state.h"
#include "ui/pages/settings/cloud_sync_control.h"

#include <QCoroSignal>
#include <QTimer>

#include <stdexcept>

namespace orvane::test {

// The sync service's switch as the section sees it: it stores the outcome only for a signed-in user, and an
// enable can be made to fail before it stores anything.
class FakeCloudSync final : public settings::CloudSyncControl {
public:
    explicit FakeCloudSync(DatabaseWorker& store) : m_store(store) {}
    void setSignedIn(bool on)
    {
        signedIn = on;
        emit availabilityChanged();
    }

    bool isSignedIn() const override { return signedIn; }
    QCoro::Task<> enableCloudSync() override
    {
        ++calls;
        if (held) // a full sync that lasts until release()
            co_await qCoro(&m_gate, &WakeUp::fired);
        if (failEnable)
            throw std::runtime_error("network down");
        if (signedIn)
            co_await storeChoice(true);
    }
    QCoro::Task<> disableCloudSync() override
    {
        ++calls;
        if (signedIn)
            co_await storeChoice(false);
    }
    void updateSyncInterval(int seconds) override { intervals.append(seconds); }

    bool signedIn = true;
    bool failEnable = false;
    bool held = false;
    void release() { m_gate.fireLater(); }
    int calls = 0;
    QList<int> intervals;

private:
    QCoro::Task<> storeChoice(bool on)
    {
        auto write = [on](SqliteService& s) { s.settings().setBool(setting_keys::kCloudSyncEnabled, on); };
        co_await m_store.run(std::move(write));
    }

    DatabaseWorker& m_store;
    WakeUp m_gate;
};

// A remote configuration set by hand: nothing loaded, or the two values of an update.
class FakeUpdateSource final : public settings::UpdateSource {
public:
    QCoro::Task<> refresh() override
    {
        ++refreshes;
        co_return;
    }
    std::optional<Offer> offer() const override { return loaded; }
    void openUpdateDialog(const UpdateInfo& update) override { opened.append(update); }

    std::optional<Offer> loaded;
    int refreshes = 0;
    QList<UpdateInfo> opened;
};

} // namespace orvane::test
