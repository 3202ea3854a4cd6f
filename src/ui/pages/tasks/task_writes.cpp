#include "ui/pages/tasks/task_writes.h"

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

} // namespace orvane
