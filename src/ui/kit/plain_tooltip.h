#pragma once

#include <QString>

namespace orvane {

// A tooltip that shows `text` as it is written: "Tasks & Sessions", "<b>" and line breaks included. Qt takes a
// tooltip for rich text only when it looks like markup, so text that is only escaped shows its escapes ("&amp;");
// this one is escaped markup whatever the text, and a reader's description of the control is the text again.
//
//     box->setToolTip(plainTooltip(category.label));
QString plainTooltip(const QString& text);

} // namespace orvane
