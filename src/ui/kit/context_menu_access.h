#pragma once

#include "ui/kit/accessible_actions.h"

class QWidget;

namespace orvane {

// Makes a widget's context menu reachable without a mouse: the widget takes the focus with Tab (the Menu key then
// opens the menu), and its accessible node is a named list item that offers the "show menu" action, which opens
// the menu as a right click would, and each entry given, named by its shown text, which does what choosing the
// entry does. The widget keeps its accessible name up to date; calling it again relabels the entries.
//
//     offerContextMenu(*row, {{t(text::kEdit), [this] { edit(); }}, {t(text::kDelete), [this] { remove(); }}});
//     row->setAccessibleName(task.title);
void offerContextMenu(QWidget& widget, QList<AccessibleAction> entries);

} // namespace orvane
