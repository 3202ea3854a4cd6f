#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace orvane {

// Shows a full page: the settings page's pusher in the app, or (when none is given) a sheet over the window.
using PageOpener = std::function<void(QWidget* page)>;

// A full page of the settings sections: a 40-pixel top bar with the back control and the title, whose background
// moves the window when dragged and maximises or restores it on a double click (the window has no system title
// bar), over a body that scrolls vertically (or fills the page). `backRequested` closes it.
class SubPage : public QWidget {
    Q_OBJECT
public:
    SubPage(const QString& title, QWidget* body, bool scrolls = true, QWidget* parent = nullptr);

    // Opens the page with the opener, else as a sheet over the context's window; back closes it either way.
    static void open(QWidget* context, SubPage* page, const PageOpener& opener);

signals:
    void backRequested();
};

} // namespace orvane
