#pragma once

#include "platform/launch_at_login.h"

#include <QString>

namespace orvane {

// Launch at login through the XDG autostart folder: the file "orvane.desktop" there starts the given executable
// with "--minimized". The desktop may switch the entry off with Hidden=true or X-GNOME-Autostart-enabled=false.
class XdgLaunchAtLogin final : public LaunchAtLogin {
public:
    explicit XdgLaunchAtLogin(QString executablePath);

    void enable() override;
    void disable() override;
    bool isEnabled() const override;

    static QString filePath();

private:
    QString execLine() const;

    QString m_executablePath;
};

} // namespace orvane
