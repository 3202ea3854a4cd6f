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

QSize SidewaysScrollArea::sizeHint() const
{
    // The row's hint as it is now: a scroll area keeps the first one it read.
    const QWidget* row = widget();
    return row ? row->sizeHint() : QScrollArea::sizeHint();
}

bool SidewaysScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // The row's hint changed: so did this area's, which the layout around it must be told.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace orvane
