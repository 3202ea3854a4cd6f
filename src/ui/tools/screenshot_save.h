#pragma once

#include <QApplication>
#include <QString>
#include <QTextStream>
#include <QWidget>

namespace orvane {

// Lets pending layout and paint work run, then writes the widget's picture and says so on standard output.
inline bool saveScreenshot(QWidget& widget, const QString& path)
{
    for (int i = 0; i < 6; ++i)
        QApplication::processEvents();
    const bool ok = widget.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << Qt::endl;
    return ok;
}

} // namespace orvane
