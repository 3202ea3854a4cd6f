#include "app/tray_entry.h"

#include "core/app_log_service.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>

namespace orvane {

TrayEntry::TrayEntry(std::function<void()> showAction, std::function<void()> exitAction, QObject* parent)
    : QObject(parent), m_showAction(std::move(showAction)), m_exitAction(std::move(exitAction))
{
}

TrayEntry::~TrayEntry() = default;

bool TrayEntry::init()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        AppLogService::logSystem(QStringLiteral("Tray initialization failed"),
                                 {{QStringLiteral("error"), QStringLiteral("no system tray available")}});
        return false;
    }

    m_menu = std::make_unique<QMenu>();
    QAction* show = m_menu->addAction(QStringLiteral("显示主界面"));
    show->setObjectName(QStringLiteral("show_window"));
    m_menu->addSeparator();
    QAction* exit = m_menu->addAction(QStringLiteral("退出"));
    exit->setObjectName(QStringLiteral("exit_app"));
    connect(show, &QAction::triggered, this, [this] { m_showAction(); });
    connect(exit, &QAction::triggered, this, [this] { m_exitAction(); });

    QIcon icon = QIcon(QStringLiteral(":/orvane/tray.svg"));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    m_icon = std::make_unique<QSystemTrayIcon>(icon);
    m_icon->setToolTip(QStringLiteral("正在后台运行"));
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_showAction();
    });
    m_icon->show();
    return true;
}

void TrayEntry::dispose()
{
    if (m_icon)
        m_icon->hide();
    m_icon.reset();
    m_menu.reset();
}

} // namespace orvane
