#include "app/main_window.h"

#include "core/app_log_service.h"
#include "ui/shell/window_edge_resizer.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace orvane {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Orvane"));
    // The title bar is our own (FullAppBar); the edges keep resizing through thin grips.
    setWindowFlag(Qt::FramelessWindowHint);
    new WindowEdgeResizer(this);
    setMinimumSize(1000, 700);
    resize(1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::showFromTray()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_exiting) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_trayAvailable) {
        hide();
        return;
    }
    static bool logged = false;
    if (!logged) {
        logged = true;
        AppLogService::logSystem(QStringLiteral("No system tray: closing the window minimises it"));
    }
    showMinimized();
}

} // namespace orvane
