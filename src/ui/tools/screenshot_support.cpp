#include "ui/tools/screenshot_support.h"

#include "store/database_worker.h"
#include "store/queries/tasks_list_query.h"
#include "ui/kit/overlay.h"

#include <QApplication>
#include <QTextStream>

#include <algorithm>

namespace orvane::shots {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void settleJobs(const DatabaseWorker& worker)
{
    do {
        settle();
        while (worker.pendingJobs() > 0)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (worker.pendingJobs() > 0);
}

bool save(QWidget& widget, const QString& path)
{
    settle();
    const bool ok = widget.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << Qt::endl;
    return ok;
}

void finishOverlays(QWidget& window)
{
    for (Overlay* overlay : window.findChildren<Overlay*>())
        overlay->finish();
    settle();
}

QStringList categoryIds(DatabaseWorker& worker, const QStringList& titles)
{
    const QList<Tasks> categories = worker.wait(TaskCategoriesQuestion{}).categories;
    QStringList ids;
    for (const QString& title : titles) {
        const auto found = std::ranges::find(categories, title, &Tasks::title);
        ids.append(found == categories.end() ? QString() : found->id.value_or(QString()));
    }
    return ids;
}

} // namespace orvane::shots
