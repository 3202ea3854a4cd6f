#pragma once

#include "ui/components/live_seconds.h"

#include <QDateTime>
#include <QFont>
#include <QLabel>

#include <optional>

namespace orvane {

// A task's accumulated time as "HH:MM:SS". While the task runs it counts up from the seconds its owner
// loaded at `fetchedAt`; the text changes once per second, and only while the ticker is shown does it tick (a shown
// ticker catches up at once). The owner calls `rebuild` after each reload.
//
//     auto* ticker = new TaskDurationTicker(clock, summary.seconds, task.isRunning(), summary.loadedAt);
//     …
//     ticker->rebuild(newSummary.seconds, task.isRunning(), newSummary.loadedAt); // after a reload
class TaskDurationTicker final : public QLabel {
    Q_OBJECT
public:
    TaskDurationTicker(const Clock& clock, qint64 baseSeconds, bool isRunning, QDateTime fetchedAt,
                       std::optional<QFont> style = std::nullopt, QWidget* parent = nullptr);

    // New values from the owner: a new base or fetch moment resets the display to the base.
    void rebuild(qint64 baseSeconds, bool isRunning, QDateTime fetchedAt, std::optional<QFont> style = std::nullopt);

    qint64 displaySeconds() const { return m_time.value(); }
    bool isTicking() const { return m_time.isTicking(); } // running and shown

    static QFont defaultStyle(); // monospace, bold

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applyStyle(const std::optional<QFont>& style);

    LiveSeconds m_time;
};

} // namespace orvane
