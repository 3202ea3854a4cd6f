#include "ui/pages/tasks/task_writes.h"

#include "core/data_generation.h"
#include "ui/kit/data_bound_dialog.h"

#include <exception>

namespace orvane {

QCoro::Task<> awaitTaskWrite(QPointer<QWidget> control, TaskPageActions* actions, QCoro::Task<> write,
                             QString errorPrefix, std::function<void()> onSuccess)
{
    try {
        co_await std::move(write);
    } catch (const PastGenerationError&) {
        tellDataCleared(control);
        co_return;
    } catch (const std::exception& e) {
        if (!control)
            throw;
        actions->showError(errorPrefix, QString::fromUtf8(e.what()));
        co_return;
    }
    if (control && onSuccess)
        onSuccess();
}

} // namespace orvane
