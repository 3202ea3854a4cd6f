#include "ui/tools/screenshot_support.h"

#include "store/database_worker.h"
#include "ui/kit/overlay.h"

#include <QApplication>
#include <QTextStream>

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

} // namespace orvane::shots
