#pragma once

#include "core/records/tasks.h"
#include "ui/kit/plain_label.h"
#include "ui/pages/home/home_data.h"
#include "ui/pages/home/home_layout.h"

#include <QDateTime>
#include <QList>

#include <functional>

#include <QColor>
#include <QFont>

class QFrame;
class QLabel;
class QLayout;
class QHBoxLayout;
class QWidget;

namespace orvane {

class Clock;

// The pieces of the narrow home page, each built from the data it shows.
namespace home {

// The day arrows around the date in the active language, its pattern chosen by the width.
QWidget* buildDateHeader(const QDateTime& date, int width, const std::function<void(int days)>& stepDay,
                         QWidget* parent);
// Focus and tasks chips, and the streak chip when the best current streak is above 0.
QWidget* buildStatusBar(const DailySummary& summary, qint64 bestStreak, QWidget* parent);
// Takes a widget out of its layout at once and deletes it later (the press that led to a redraw may come from
// inside it); the pointer becomes null.
void retire(QWidget*& widget);
// The blue-tinted box of a running task with its row, which starts with the blue dot.
QFrame* runningTaskBox(const QString& objectName, QWidget* parent, QHBoxLayout*& row);
// The running task with its time and a stop button.
QWidget* buildRunningTaskMini(const Clock& clock, const Tasks& task, const QDateTime& fetchedAt,
                              const std::function<void()>& stop, QWidget* parent);
// The applications used since the running task was resumed; none when the list is empty.
QWidget* buildContextBar(const QList<ContextEntry>& entries, QWidget* parent);

} // namespace home
} // namespace orvane
