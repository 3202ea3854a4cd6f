#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace orvane {

// The accessible interface of a scroll area (QScrollArea, or a QAbstractScrollArea that Qt gives no interface of
// its own): its children are the viewport, the holders of the scroll bars shown and a shown corner widget, as in
// Qt's. A screen reader counts them in one request and asks for one in the next, and a scroll bar may hide in
// between; Qt's own interface then reads past the end of its list and the program dies. Here a child that is no
// longer there is no child. Answers only for the class names Qt answers with its scroll-area interface, so that
// text fields and item views keep theirs.
QAccessibleInterface* boundedScrollAreaAccessible(const QString& className, QObject* object);

} // namespace orvane
