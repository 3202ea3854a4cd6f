#pragma once

#include <initializer_list>

class QWidget;

namespace orvane {

// A column that shows its items one under the other in the middle of its space: an empty page's picture, texts
// and buttons, a spinner. A label that wraps takes the whole width (its text centred inside it) so that every
// line of it shows. A spacing or margin of -1 keeps the style's.
//
//     m_state->setEmptyView(centredColumn({icon, title, hint}, m_state, 12));
QWidget* centredColumn(std::initializer_list<QWidget*> items, QWidget* parent, int spacing = -1, int margin = -1);

} // namespace orvane
