#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace orvane {

// The accessible interface of a label, as Qt's own (static text named by what it shows, a picture, the label of
// its buddy; a notification for a message told as it shows, announced_message.h), but off screen while scrolled
// out of view (in_view_accessible.h). Nothing for an object that is no label, or a label that offers actions of
// its own (accessible_actions.h).
QAccessibleInterface* inViewLabelAccessible(QObject* object);

// A shown text as a reader tells it: "&&" is one ampersand, a lone "&" only marks the shortcut.
QString withoutMnemonics(QString text);

} // namespace orvane
