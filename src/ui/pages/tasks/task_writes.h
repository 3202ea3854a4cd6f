#pragma once

#include "ui/pages/tasks/task_page_actions.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace orvane {

// Awaits a write that a control of the task page started. A failure is told with the prefix while the control
// lives (else it is left to the spawn's log); after a write that succeeded, onSuccess runs while it lives. The
// page owns the actions, so they live as long as any of its controls.
//
//     spawn(awaitTaskWrite(this, &m_actions, m_state.taskList().startTask(id), t(tasktext::kErrorPrefix)),
//           u"startTask"_s);
QCoro::Task<> awaitTaskWrite(QPointer<QWidget> control, TaskPageActions* actions, QCoro::Task<> write,
                             QString errorPrefix, std::function<void()> onSuccess = {});

// Awaits the creation of a task whose title was typed into `field` (told like awaitTaskWrite through `control`).
// Meanwhile the field keeps the keys and takes no typing; the title goes once the task is stored, and stays after
// a failure (a locked store, say), for the user to press Return again.
QCoro::Task<> awaitTypedTask(QPointer<QWidget> control, QPointer<QLineEdit> field, TaskPageActions* actions,
                             QCoro::Task<> create, QString errorPrefix);

} // namespace orvane
