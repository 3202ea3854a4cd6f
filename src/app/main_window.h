#pragma once

#include <QMainWindow>

#include <functional>

namespace orvane {

// The one application window, frameless: the title bar widget moves it and the edges resize it. Its close button hides it to the tray while tracking goes on; where the desktop has
// no tray host it only minimises, so that the user always has a way back.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    void setTrayAvailable(bool available) { m_trayAvailable = available; }
    // Once exiting, a close really closes.
    void setExiting() { m_exiting = true; }
    void showFromTray();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_trayAvailable = true;
    bool m_exiting = false;
};

} // namespace orvane
