#pragma once

class QFrame;
class QWidget;

namespace orvane {

// A one-pixel horizontal line in the divider colour of the theme in force: the application's style sheet paints
// it, so it changes colour with the theme. `indent` leaves that many pixels empty at its start.
//
//     column->addWidget(themeDivider(box));
//     rows->addWidget(themeDivider(table, 16));   // under the text of an indented row
QFrame* themeDivider(QWidget* parent, int indent = 0);

} // namespace orvane
