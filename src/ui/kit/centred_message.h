#pragma once

#include "ui/style/theme_roles.h"

#include <QString>

class QLabel;
class QWidget;

namespace orvane {

// A centred, wrapped plain text in a colour role (following the theme): "No Data", a failure in place of a list.
//
//     layout->addWidget(centredMessage(t(text::kLoadFailed), ColorRole::TextMuted, this));
QLabel* centredMessage(const QString& text, ColorRole color, QWidget* parent = nullptr);

} // namespace orvane
