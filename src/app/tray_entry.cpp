#include "app/tray_entry.h"

#include "core/app_log_service.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>

namespace orvane {

using namespace Qt::StringLiterals;

TrayEntry::TrayEntry(std::function<void()> showAction, std::function<void()> exitAction, QObject* parent)
    : QObject(parent), m_showAction(std::move(showAction)), m_exitAction(std::move(exitAction))
{
}

TrayEntry::~TrayEntry() = default;

bool TrayEntry::init()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        AppLogService::logSystem(u"Tray initialization failed"_s,
                                 {{u"error"_s, u"no system tray available"_s}});
        return false;
    }

    m_menu = std::make_unique<QMenu>();
    QAction* show = m_menu->addAction(u"显示主界面"_s);
    show->setObjectName(u"show_window"_s);
    m_menu->addSeparator();
    QAction* exit = m_menu->addAction(u"退出"_s);
    exit->setObjectName(u"exit_app"_s);
    connect(show, &QAction::triggered, this, [this] { m_showAction(); });
    connect(exit, &QAction::triggered, this, [this] { m_exitAction(); });

    QIcon icon = QIcon(u":/orvane/tray.svg"_s);
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    m_icon = std::make_unique<QSystemTrayIcon>(icon);
    m_icon->setToolTip(u"正在后台运行"_s);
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
