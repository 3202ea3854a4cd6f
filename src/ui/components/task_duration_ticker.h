#pragma once

#include <QDateTime>
#include <QFont>
#include <QLabel>

#include <memory>
#include <optional>

namespace orvane {

class Clock;
class Timer;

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
    ~TaskDurationTicker() override;

    // New values from the owner: a new base or fetch moment resets the display to the base.
    void rebuild(qint64 baseSeconds, bool isRunning, QDateTime fetchedAt, std::optional<QFont> style = std::nullopt);

    qint64 displaySeconds() const { return m_displaySeconds; }
    bool isTicking() const; // counting: running and shown

    static QFont defaultStyle(); // monospace, bold

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followShownAndRunning();
    void updateTime();
    void onTick();
    void scheduleNextChange();
    void applyStyle(const std::optional<QFont>& style);

    const Clock& m_clock;
    qint64 m_baseSeconds;
    bool m_isRunning;
    QDateTime m_fetchedAt;
    qint64 m_displaySeconds;
    bool m_onScreen = false; // between a show event and a hide event
    std::unique_ptr<Timer> m_ticker;
};

} // namespace orvane
