#pragma once

class QAccessibleInterface;
class QObject;

namespace orvane {

// The accessible interface of a slider, as Qt's own (its value to read and set, between its least and greatest),
// but off screen while scrolled out of view (in_view_accessible.h). Nothing for an object that is no slider (a
// scroll bar keeps Qt's).
QAccessibleInterface* inViewSliderAccessible(QObject* object);

} // namespace orvane
