#pragma once

#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"

#include <QString>

class QWidget;

namespace orvane {

// A box tinted with a colour role, holding an icon and a wrapped text in that colour: a warning or a note in a
// dialog. Follows the theme.
//
//     content()->addWidget(noticeBox(IconName::Warning, t(text::kCannotBeUndone), ColorRole::Warning, this));
QWidget* noticeBox(IconName icon, const QString& text, ColorRole color, QWidget* parent, bool bold = false);

} // namespace orvane
