#include "ui/kit/sideways_scroll_area.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace orvane {

SidewaysScrollArea::SidewaysScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

void SidewaysScrollArea::setRow(QWidget* row)
{
    const int offset = horizontalScrollBar()->value();
    if (QWidget* old = takeWidget())
        old->deleteLater();
    setWidget(row);
    row->setAutoFillBackground(false); // on the parent's background
    horizontalScrollBar()->setValue(offset);
}

void SidewaysScrollArea::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const int steps = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    bar->setValue(before - steps * bar->singleStep() / 40);
    event->setAccepted(bar->value() != before);
}

} // namespace orvane
