#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace orvane {

// The look the entry pages add to the application's theme: text fields, outlined buttons and the error and
// title texts. Applied to a page's root widget with the page's own rules in colour roles (themed_style_sheet.h)
// added; follows the theme.
struct EntryStyle final {
    EntryStyle() = delete;

    static void apply(QWidget& page, const QString& pageRules = {});
    // The round back arrow at the left of a page's header, named "Back" in the current language.
    static QToolButton* makeBackArrow(QWidget* parent);
};

} // namespace orvane
