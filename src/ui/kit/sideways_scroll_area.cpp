#include "ui/kit/sideways_scroll_area.h"

#include "ui/kit/kit_texts.h"
#include "ui/style/theme_roles.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The round arrow at an end of the row, over its cut chip: a disc in the card colour with a chevron pointing the
// way the row goes on.
class ScrollCue final : public QAbstractButton {
public:
    ScrollCue(bool towardsEnd, QWidget* parent) : QAbstractButton(parent), m_towardsEnd(towardsEnd)
    {
        setObjectName(towardsEnd ? u"scrollCueEnd"_s : u"scrollCueStart"_s);
        setFocusPolicy(Qt::NoFocus); // the keyboard moves the row by its focus
        setCursor(Qt::PointingHandCursor);
        relabel();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QAbstractButton::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            relabel();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(withOpacity(themeColor(ColorRole::TextMuted), 0.35), 1));
        painter.setBrush(themeColor(ColorRole::Card));
        painter.drawEllipse(disc);
        const QPointF centre = disc.center();
        const qreal arm = disc.width() / 6;
        const qreal tip = m_towardsEnd ? arm / 2 : -arm / 2;
        QPainterPath chevron;
        chevron.moveTo(centre.x() - tip, centre.y() - arm);
        chevron.lineTo(centre.x() + tip, centre.y());
        chevron.lineTo(centre.x() - tip, centre.y() + arm);
        painter.setPen(QPen(themeColor(ColorRole::TextPrimary), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chevron);
    }

private:
    void relabel()
    {
        setAccessibleName(t(m_towardsEnd ? text::kScrollRight : text::kScrollLeft));
        setToolTip(accessibleName());
    }

    bool m_towardsEnd;
};

} // namespace

SidewaysScrollArea::SidewaysScrollArea(QWidget* parent)
    : QScrollArea(parent), m_startCue(new ScrollCue(false, this)), m_endCue(new ScrollCue(true, this))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // Tab goes to the row's own controls, and the focus on one scrolls it into view
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    QScrollBar* bar = horizontalScrollBar();
    for (QAbstractButton* cue : {m_startCue, m_endCue}) {
        const int direction = cue == m_endCue ? 1 : -1;
        connect(cue, &QAbstractButton::clicked, this,
                [this, bar, direction] { bar->setValue(bar->value() + direction * viewport()->width() * 3 / 4); });
    }
    connect(bar, &QScrollBar::valueChanged, this, &SidewaysScrollArea::placeCues);
    connect(bar, &QScrollBar::rangeChanged, this, &SidewaysScrollArea::placeCues);
    placeCues();
}

void SidewaysScrollArea::placeCues()
{
    const QScrollBar* bar = horizontalScrollBar();
    const int side = std::min(24, height());
    const int top = (height() - side) / 2;
    m_startCue->setGeometry(0, top, side, side);
    m_endCue->setGeometry(width() - side, top, side, side);
    m_startCue->setVisible(bar->value() > bar->minimum());
    m_endCue->setVisible(bar->value() < bar->maximum());
}

void SidewaysScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeCues();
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
