#pragma once

#include <QAccessibleWidget>

namespace orvane {

// The accessible node of a widget that may sit in a scroll area: while it is scrolled wholly out of the area's view
// (of every area it sits in), it is off screen, so that a screen reader does not tell of it as showing where it is
// not seen; it is focused only while its widget itself has the keys. Its description, where none is set, is its
// tooltip's text as the tooltip shows it: plain text, not the markup that a rich tooltip is written in. The kit's own
// nodes of controls derive from it.
class InViewAccessibleWidget : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
};

// The node of a plain widget or frame (a named group of controls, a card), as Qt would make it but told off screen
// while scrolled away, and a frame a group, not a window to a reader; null for every other class name Qt's factory
// asks about.
QAccessibleInterface* inViewPlainAccessible(const QString& className, QObject* object);

// Whether `widget` lies wholly outside what a scroll area it sits in shows.
bool isScrolledOutOfView(const QWidget& widget);

} // namespace orvane
