#pragma once

#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

namespace orvane {
class DatabaseWorker;
}

namespace orvane::shots {

// Lets pending layouts, paints and queued calls run.
void settle();
// Lets the pages' loads and writes end: runs the event loop until no job of the worker is left.
void settleJobs(const DatabaseWorker& worker);
// Settles, grabs the widget into a PNG and prints what it wrote.
bool save(QWidget& widget, const QString& path);
// Closes every overlay of the window.
void finishOverlays(QWidget& window);
// The ids of the task categories of these titles, in their order (an empty id for a title none has).
QStringList categoryIds(DatabaseWorker& worker, const QStringList& titles);

// A window size the section is drawn at; `tagged` names its files: "wide-" + tag.
struct ShotSize {
    const char* name;
    int width;
    int height;
    QString tagged(const QString& tag) const { return QString::fromLatin1(name) + u'-' + tag; }
};

// A window-sized host with the page's background, as the settings page would place a section.
struct SectionHost {
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    SectionHost(int width, int height)
    {
        window.resize(width, height);
        window.setAutoFillBackground(true);
        layout->setContentsMargins(24, 24, 24, 24);
    }
};

} // namespace orvane::shots
