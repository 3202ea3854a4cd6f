#include "ui/pages/tasks/task_writes.h"

#include "ui/kit/working_control.h"

#include <QScopeGuard>

#include <exception>

namespace orvane {

QCoro::Task<> awaitTaskWrite(QPointer<QWidget> control, TaskPageActions* actions, QCoro::Task<> write,
                             QString errorPrefix, std::function<void()> onSuccess)
{
    try {
        co_await std::move(write);
    } catch (const std::exception& e) {
        if (!control)
            throw;
        actions->showError(errorPrefix, e);
        co_return;
    }
    if (control && onSuccess)
        onSuccess();
}

QCoro::Task<> awaitTypedTask(QPointer<QWidget> control, QPointer<QLineEdit> field, TaskPageActions* actions,
                             QCoro::Task<> create, QString errorPrefix)
{
    if (field)
        setWorking(*field, true);
    const auto done = qScopeGuard([field] {
        if (field)
            setWorking(*field, false);
    });
    std::function<void()> emptyField = [field] {
        if (field)
            field->clear();
    };
    QCoro::Task<> write = awaitTaskWrite(std::move(control), actions, std::move(create), std::move(errorPrefix),
                                         std::move(emptyField));
    co_await std::move(write);
}

} // namespace orvane
