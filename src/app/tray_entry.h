#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace orvane {

// The tray icon with its menu: show the window, or exit. The tray texts are Chinese only.
class TrayEntry final : public QObject {
    Q_OBJECT
public:
    TrayEntry(std::function<void()> showAction, std::function<void()> exitAction, QObject* parent = nullptr);
    ~TrayEntry() override;

    // False when the desktop has no tray host or the icon could not be set up; the failure is logged.
    bool init();
    void dispose();

    QMenu* menu() const { return m_menu.get(); }

private:
    std::function<void()> m_showAction;
    std::function<void()> m_exitAction;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

} // namespace orvane
