#pragma once

#include "ui/style/theme_roles.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace orvane {

// How a plain-text label looks; each field left as it is keeps what the label inherits.
struct LabelLook {
    int pixelSize = 0;
    QFont::Weight weight = QFont::Normal; // set together with a size, or alone when not Normal
    bool italic = false;
    bool wrap = false;
    std::optional<ColorRole> role{}; // a colour of the theme, followed on a theme switch
    QColor color{};                  // else a fixed colour, such as a category's
    QString objectName{};
};

// A label that shows its text as plain text (data is never read as markup), in the given look.
//
//     layout->addWidget(plainLabel(task.title, this, {.pixelSize = 15, .weight = QFont::DemiBold}));
//     auto* hint = plainLabel(t(text::kHint), this, {.wrap = true, .role = ColorRole::TextMuted});
QLabel* plainLabel(const QString& text, QWidget* parent, const LabelLook& look = {});

// Gives an existing label that look (its text format becomes plain text).
void styleLabel(QLabel& label, const LabelLook& look);

} // namespace orvane
