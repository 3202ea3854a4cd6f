#pragma once

#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QColor>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace orvane {

// How a plain-text label looks; each field left as it is keeps what the label inherits.
struct LabelLook {
    std::optional<TextStyle> style{};
    bool italic = false;
    bool wrap = false;
    std::optional<ColorRole> role{}; // a colour of the theme, followed on a theme switch
    QColor color{};                  // else a colour of the user's data, such as a category's
    QString objectName{};
};

// A label that shows its text as plain text (data is never read as markup), in the given look.
//
//     layout->addWidget(plainLabel(task.title, this, {.style = TextStyle::Strong}));
//     auto* hint = plainLabel(t(text::kHint), this, {.wrap = true, .role = ColorRole::TextMuted});
QLabel* plainLabel(const QString& text, QWidget* parent, const LabelLook& look = {});

// Gives an existing label that look (its text format becomes plain text).
void styleLabel(QLabel& label, const LabelLook& look);

} // namespace orvane
