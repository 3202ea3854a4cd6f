#include "platform/x11/xdg_launch_at_login.h"

#include "core/file_replace.h"
#include "platform/x11/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

XdgLaunchAtLogin::XdgLaunchAtLogin(QString executablePath)
    : m_executablePath(std::move(executablePath))
{
}

QString XdgLaunchAtLogin::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart/orvane.desktop"_s;
}

QString XdgLaunchAtLogin::execLine() const
{
    return DesktopEntry::quoteExecArgument(m_executablePath) + u" --minimized"_s;
}

void XdgLaunchAtLogin::enable()
{
    if (m_executablePath.isEmpty())
        throw std::runtime_error("Launch at login: the application's path is unknown");
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw std::runtime_error("Launch at login: cannot create the autostart folder");

    const QString text = u"[Desktop Entry]\n"
                         u"Type=Application\n"
                         u"Name=Orvane\n"
                         u"Exec=%1\n"
                         u"Terminal=false\n"
                         u"X-GNOME-Autostart-enabled=true\n"_s.arg(DesktopEntry::escapeValue(execLine()));
    QString error;
    if (!replaceFile(path, text.toUtf8(), &error))
        throw std::runtime_error("Launch at login: cannot write " + path.toStdString() + ": " + error.toStdString());
}

void XdgLaunchAtLogin::disable()
{
    QFile file(filePath());
    if (file.exists() && !file.remove())
        throw std::runtime_error("Launch at login: cannot remove " + file.fileName().toStdString() + ": "
                                 + file.errorString().toStdString());
}

bool XdgLaunchAtLogin::isEnabled() const
{
    if (m_executablePath.isEmpty())
        return false;
    const auto entry = DesktopEntry::load(filePath());
    return entry && entry->value(u"Exec"_s) == execLine() && !entry->isTrue(u"Hidden"_s)
           && !entry->isFalse(u"X-GNOME-Autostart-enabled"_s);
}

} // namespace orvane
