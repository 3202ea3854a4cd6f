#pragma once

#include "core/records/tasks.h"

#include <QDateTime>
#include <QFrame>

#include <functional>

class QToolButton;

namespace orvane {

class Clock;

// One open todo of the control panel: a status dot, the title, its time so far and the buttons for what can be
// done next (start, pause or resume, and complete unless the task is locked); a spinner replaces the buttons
// while the panel runs this task's action.
class TaskActionCard final : public QFrame {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onStart;
        std::function<void()> onPause;
        std::function<void()> onResume;
        std::function<void()> onComplete;
    };

    TaskActionCard(const Clock& clock, const Tasks& task, const QDateTime& fetchedAt, const QColor& textColor,
                   Actions actions, bool isBusy, QWidget* parent = nullptr);

    const Tasks& task() const { return m_task; }
    // The button of an action ("Start", "Pause", "Resume", "Complete" in the active language), or null.
    QToolButton* button(const QString& label) const;

    static QColor statusColor(const QString& status);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Tasks m_task;
    bool m_hovered = false;
};

} // namespace orvane
