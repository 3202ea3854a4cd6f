#pragma once

#include "core/records/tasks.h"
#include "ui/kit/plain_label.h"
#include "ui/pages/home/home_data.h"
#include "ui/pages/home/home_layout.h"

#include <QDateTime>
#include <QList>

#include <functional>

#include <QColor>
#include <QFrame>
#include <QFont>

class QLabel;
class QLayout;
class QHBoxLayout;
class QWidget;

namespace orvane {

class Clock;
class TaskDurationTicker;

// The pieces of the narrow home page. Each is made once and takes new values in place.
namespace home {

// The day arrows around the date in the active language, its pattern chosen by the width.
class DateHeader final : public QWidget {
    Q_OBJECT
public:
    DateHeader(std::function<void(int days)> stepDay, QWidget* parent);
    void setDate(const QDateTime& date, int width);

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_text;
    QDateTime m_date;
    int m_width = 0;
};

// Focus and tasks chips, and the streak chip while the best current streak is above 0.
class StatusBar final : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent);
    void setValues(const DailySummary& summary, qint64 bestStreak);

private:
    struct Chip {
        QWidget* box;
        QLabel* icon;
        QLabel* caption;
        QLabel* value;
    };
    Chip addChip(const QString& objectName);

    Chip m_focus;
    Chip m_tasks;
    Chip m_streak;
};

// The blue-tinted box of a running task with its row, which starts with the blue dot.
QFrame* runningTaskBox(const QString& objectName, QWidget* parent, QHBoxLayout*& row);

// The running task with its time and a stop button; `stop` is handed the shown task's id.
class RunningTaskMini final : public QWidget {
    Q_OBJECT
public:
    RunningTaskMini(const Clock& clock, std::function<void(const QString& taskId)> stop, QWidget* parent);
    void setTask(const Tasks* task, const QDateTime& fetchedAt); // none: no task runs

private:
    QLabel* m_title;
    TaskDurationTicker* m_ticker;
    QString m_taskId;
};

// The applications used since the running task was resumed; hidden while the list is empty.
class ContextBar final : public QFrame {
    Q_OBJECT
public:
    explicit ContextBar(QWidget* parent);
    void setEntries(const QList<ContextEntry>& entries);

private:
    QList<QLabel*> m_entries; // as many as entries are ever shown
};

} // namespace home
} // namespace orvane
