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
    SwitchRow* cloudSyncRow() const { return m_cloudSync; }
    QComboBox* intervalChoice() const { return m_interval; }
    SwitchRow* idleRow() const { return m_idle; }
    QSlider* thresholdSlider() const { return m_threshold; }
    QLabel* thresholdLabel() const { return m_thresholdValue; }
    QAbstractButton* exemptRow() const { return m_exemptRow; }
    QPushButton* presetsButton() const { return m_presets; }

    // Reads this month's applications and opens the exemption dialog over the window.
    QCoro::Task<> openExemptApps();

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void scheduleRender();
    void buildIdlePart(QVBoxLayout* column);
    // Awaits a write: a failure is logged and shown, and the controls go back to the stored values; done (if
    // any) runs once the write ended, while this section is still there.
    void run(QCoro::Task<> write, std::function<void()> done = {});
    QCoro::Task<> runWrite(QCoro::Task<> write, std::function<void()> done);

    SyncIdleState* m_state;
    const Clock& m_clock;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    bool m_renderPending = false;
    int m_thresholdWrites = 0; // while the slider's steps are being stored, the slider is kept, not redrawn
    SwitchRow* m_cloudSync = nullptr;
    QComboBox* m_interval = nullptr;
    SwitchRow* m_idle = nullptr;
    QSlider* m_threshold = nullptr;
    QLabel* m_thresholdValue = nullptr;
    QAbstractButton* m_exemptRow = nullptr;
    QPushButton* m_presets = nullptr;
};

} // namespace orvane::settings
