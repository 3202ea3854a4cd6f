#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace orvane::test {

// One notch of the wheel down over the middle of `under`, delivered as the window system's is: a widget that does
// not take it passes it on to the widgets it sits in.
inline void wheelDownOver(QWidget& under)
{
    const QPointF middle(under.rect().center());
    QWheelEvent wheel(middle, under.mapToGlobal(middle), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(&under, &wheel);
}

} // namespace orvane::test
