#pragma once

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace orvane::shots {

// Lets pending layouts, paints and queued calls run.
void settle();
// Settles, grabs the widget into a PNG and prints what it wrote.
bool save(QWidget& widget, const QString& path);
// Closes every overlay of the window.
void finishOverlays(QWidget& window);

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
