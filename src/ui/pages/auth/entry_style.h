#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace orvane {

// The look the entry pages add to the application's theme: text fields, outlined buttons and the back arrow
// (the application style sheet's rules under [entryPage="true"]).
struct EntryStyle final {
    EntryStyle() = delete;

    static void apply(QWidget& page);
    // The round back arrow at the left of a page's header, named "Back" in the current language.
    static QToolButton* makeBackArrow(QWidget* parent);
};

} // namespace orvane
