#pragma once

#include <QApplication>
#include <QString>
#include <QTextStream>
#include <QWidget>

// What every page of the screenshot tool does: let queued layout and paint events run, then grab a widget to PNG.
namespace orvane::shots {

inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

inline bool save(QWidget& widget, const QString& path)
{
    settle();
    const bool ok = widget.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << Qt::endl;
    return ok;
}

} // namespace orvane::shots
