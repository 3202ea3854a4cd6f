#pragma once

class QWidget;

namespace orvane {

// Makes a widget's context menu reachable without a mouse: the widget takes the focus with Tab (the Menu key then
// opens the menu), and its accessible node is a named list item that offers the "show menu" action, which opens
// the menu as a right click would. The widget keeps its accessible name up to date.
//
//     offerContextMenu(*row);
//     row->setAccessibleName(task.title);
void offerContextMenu(QWidget& widget);

} // namespace orvane
