#pragma once

#include "ui/pages/settings/sync_idle_state.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace orvane::settings {

class SwitchRow;

// The "Sync" section: the cloud-sync switch and the sync interval (through the sync service), then the idle
// preferences (detection, threshold, exempt applications) that the running tracker applies at once.
class SyncIdleSection final : public QWidget {
    Q_OBJECT
public:
    SyncIdleSection(DatabaseWorker& store, const Clock& clock, UsageAggregator* aggregator, CloudSyncControl* sync,
                    QWidget* parent = nullptr);

    SyncIdleState& state() const { return *m_state; }
    // Each control while it is shown (none while the store could not be read).
    SwitchRow* cloudSyncRow() const;
    QComboBox* intervalChoice() const;
    SwitchRow* idleRow() const;
    QSlider* thresholdSlider() const;
    QLabel* thresholdLabel() const;
    QAbstractButton* exemptRow() const;
    QPushButton* presetsButton() const;

    // Reads this month's applications and opens the exemption dialog over the window.
    QCoro::Task<> openExemptApps();

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void buildIdlePart(QVBoxLayout* column);
    void render(); // the state and the language into the controls made once
    void scheduleRender();
    template<typename W>
    W* shown(W* widget) const;
    // Awaits a write: a failure is logged and shown, and the controls go back to the stored values; done (if
    // any) runs once the write ended, while this section is still there.
    void run(QCoro::Task<> write, std::function<void()> done = {});
    QCoro::Task<> runWrite(QCoro::Task<> write, std::function<void()> done);

    SyncIdleState* m_state;
    const Clock& m_clock;
    QVBoxLayout* m_layout;
    QLabel* m_failed = nullptr;
    QWidget* m_content = nullptr;
    bool m_renderPending = false;
    int m_thresholdWrites = 0; // while the slider's steps are being stored, the slider is kept, not redrawn
    QLabel* m_syncTitle = nullptr;
    QLabel* m_syncSubtitle = nullptr;
    SwitchRow* m_cloudSync = nullptr;
    QWidget* m_intervalRow = nullptr;
    QLabel* m_intervalTitle = nullptr;
    QComboBox* m_interval = nullptr;
    QLabel* m_idleTitle = nullptr;
    QLabel* m_idleSubtitle = nullptr;
    SwitchRow* m_idle = nullptr;
    QWidget* m_idlePart = nullptr;
    QLabel* m_thresholdTitle = nullptr;
    QSlider* m_threshold = nullptr;
    QLabel* m_thresholdValue = nullptr;
    QLabel* m_thresholdHint = nullptr;
    QAbstractButton* m_exemptRow = nullptr;
    QLabel* m_exemptIcon = nullptr;
    QLabel* m_exemptTitle = nullptr;
    QLabel* m_exemptCount = nullptr;
    QLabel* m_exemptChevron = nullptr;
    QPushButton* m_presets = nullptr;
};

} // namespace orvane::settings
