#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace orvane {

// The display the program starts on, chosen from the environment and the command line before the application
// object exists. Foreground sampling reads X11 windows, and Debian's Qt has no Wayland platform: on a Wayland
// desktop the program starts on its X11 side (XWayland), where it sees the windows of X11 programs only.
struct DisplayChoice {
    QByteArray platform;         // the Qt platform to start on; empty: the one -platform or QT_QPA_PLATFORM asks for
    bool waylandSession = false; // native Wayland windows cannot be seen
    QString error;               // not empty: there is no display to start on; the one-line message to print
};

// `arguments` as the program got them, the program's name first.
DisplayChoice chooseDisplay(const QProcessEnvironment& environment, const QStringList& arguments);

} // namespace orvane
