#pragma once

#include <Qt>

class QWidget;

namespace orvane {

// A one-pixel horizontal line in the divider colour of the theme in force (the palette's Mid colour, which the
// theme sets), so it changes colour with the theme. `indent` leaves that many pixels empty at its start.
//
//     column->addWidget(themeDivider(box));
//     rows->addWidget(themeDivider(table, 16));   // under the text of an indented row
QWidget* themeDivider(QWidget* parent, int indent = 0);
// The same line upright, one pixel wide, between the parts of a row.
QWidget* themeDivider(Qt::Orientation orientation, QWidget* parent);

} // namespace orvane
