#pragma once

#include "ui/context/app_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace orvane {

class IconButton;
class NotificationBell;
class NotificationsPage;
class Pill;
class SyncStatusIcon;
class UserMenuButton;
class WindowCaptionButton;

// The 40-pixel bar that replaces the system title bar: a drag area with the logo, the name and the update
// badge; the sync indicator; the notifications bell; the light/dark toggle; the user menu; and the three
// window buttons (close hides the window to the tray, through the window's own close handling). Over an in-window
// dialog the drag area, the window buttons and the theme toggle still answer; the rest waits for the dialog.
//
//     auto* bar = new FullAppBar(context, [root](QWidget* page) { root->pushPage(page); });
//     window.setMenuWidget(bar);
class FullAppBar final : public QWidget {
    Q_OBJECT
public:
    using PagePusher = std::function<void(QWidget* page)>;

    FullAppBar(AppContext& context, PagePusher pushPage, QWidget* parent = nullptr);

    bool isMaximized() const { return m_maximized; }
    NotificationBell* bell() const { return m_bell; }
    SyncStatusIcon* syncIcon() const { return m_sync; }
    UserMenuButton* userMenu() const { return m_user; }
    Pill* updateBadge() const { return m_badge; }
    void openNotifications(); // what the bell does: pushes the notifications page, or brings the open one forward

signals:
    // The update badge was pressed; the optional-update dialog answers it.
    void updateRequested(const UpdateInfo& update);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> toggleTheme();
    void renderTheme();
    void renderUpdate();
    void renderMaximized();
    void renderTexts();
    void toggleMaximized();

    AppContext& m_context;
    PagePusher m_pushPage;
    QWidget* m_window = nullptr;
    bool m_maximized = false;
    std::optional<UpdateInfo> m_shownUpdate;
    Pill* m_badge;
    SyncStatusIcon* m_sync;
    NotificationBell* m_bell;
    IconButton* m_theme;
    UserMenuButton* m_user;
    WindowCaptionButton* m_minimize;
    WindowCaptionButton* m_maximize;
    WindowCaptionButton* m_close;
    QPointer<NotificationsPage> m_notifications; // while open
};

} // namespace orvane
