#include "ui/components/generic_timeline.h"

#include "ui/kit/deferred_relook.h"
#include "ui/components/timeline_content.h"
#include "ui/components/timeline_geometry.h"
#include "ui/components/timeline_hover_card.h"
#include "ui/components/timeline_labels.h"
#include "ui/style/app_style.h"
#include "ui/text/bi.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace orvane {
namespace {

constexpr Bi kTimelineName{u"Day timeline", u"当日时间线"};

bool sameBlock(const TimeBlock& a, const TimeBlock& b)
{
    return a.id == b.id && a.start == b.start && a.end == b.end && a.title == b.title;
}

} // namespace

GenericTimeline::GenericTimeline(QList<TimelineTrack> tracks, bool vertical, QWidget* parent)
    : QWidget(parent), m_tracks(std::move(tracks)), m_vertical(vertical),
      m_pixelsPerHour(TimelineGeometry::kInitialPixelsPerHour)
{
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAccessibleName(t(kTimelineName));
    QScrollBar& bar = vertical ? *m_scroll->verticalScrollBar() : *m_scroll->horizontalScrollBar();
    m_content = new TimelineContent(bar);
    m_scroll->setWidget(m_content);
    m_scroll->viewport()->installEventFilter(this);
    new DeferredRelook(*this, [this] { rebuild(); }); // the blocks take the palette in force when built
    m_scroll->viewport()->setAutoFillBackground(false);
    m_labels = new TimelineLabels(*m_content, vertical, this);
    m_divider = new QWidget(this);
    m_divider->setFixedHeight(1);
    m_divider->setAttribute(Qt::WA_StyledBackground);
    m_divider->setObjectName(QStringLiteral("timelineDivider"));
    connect(m_content, &TimelineContent::hovered, this, &GenericTimeline::onHover);
    connect(m_content, &TimelineContent::left, this, &GenericTimeline::removeTooltip);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, m_labels, qOverload<>(&QWidget::update));
    // A scroll moves other blocks under a pointer that stays still: the card would describe a block no longer
    // there. The next movement shows the card of the block now under the pointer.
    for (QScrollBar* bar : {m_scroll->horizontalScrollBar(), m_scroll->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &GenericTimeline::removeTooltip);
    buildLayout();
    rebuild();
}

GenericTimeline::~GenericTimeline()
{
    delete m_overlayEntry.data();
}

void GenericTimeline::buildLayout()
{
    delete m_layout;
    if (m_vertical) {
        m_layout = new QVBoxLayout(this);
        m_layout->addWidget(m_labels);
        m_layout->addWidget(m_divider);
        m_divider->show();
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        m_layout = new QHBoxLayout(this);
        m_layout->addWidget(m_labels);
        m_divider->hide();
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_scroll, 1);
}

void GenericTimeline::setTracks(QList<TimelineTrack> tracks)
{
    m_tracks = std::move(tracks);
    rebuild();
}

void GenericTimeline::setVertical(bool vertical)
{
    if (vertical == m_vertical)
        return;
    removeTooltip();
    m_vertical = vertical;
    // The drag scrolls along the time axis: a new content widget binds the other scroll bar.
    QScrollBar& bar = vertical ? *m_scroll->verticalScrollBar() : *m_scroll->horizontalScrollBar();
    auto* content = new TimelineContent(bar);
    connect(content, &TimelineContent::hovered, this, &GenericTimeline::onHover);
    connect(content, &TimelineContent::left, this, &GenericTimeline::removeTooltip);
    delete m_labels;
    delete m_scroll->takeWidget();
    m_content = content;
    m_scroll->setWidget(m_content);
    m_labels = new TimelineLabels(*m_content, vertical, this);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, m_labels, qOverload<>(&QWidget::update));
    buildLayout();
    rebuild();
}

TimelineHoverCard* GenericTimeline::hoverCard() const
{
    return m_overlayEntry.data();
}

int GenericTimeline::scrollOffset() const
{
    return (m_vertical ? m_scroll->verticalScrollBar() : m_scroll->horizontalScrollBar())->value();
}

void GenericTimeline::rebuild()
{
    m_content->setState(m_tracks, m_pixelsPerHour, m_vertical, AppStyle::isDark(*this));
    updateContentSize();
    m_labels->update();
}

void GenericTimeline::updateContentSize()
{
    const int length = static_cast<int>(std::ceil(TimelineGeometry::axisLength(m_pixelsPerHour)));
    const QSize viewport = m_scroll->viewport()->size();
    if (m_vertical)
        m_content->resize(viewport.width(), length);
    else
        m_content->resize(length, viewport.height());
}

bool GenericTimeline::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Resize) {
            updateContentSize();
            m_labels->update();
        } else if (event->type() == QEvent::Wheel) {
            return handleScroll(static_cast<QWheelEvent*>(event));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GenericTimeline::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_scroll->setAccessibleName(t(kTimelineName));
}

void GenericTimeline::hideEvent(QHideEvent* event)
{
    removeTooltip(); // a card never outlives the timeline on screen
    QWidget::hideEvent(event);
}

bool GenericTimeline::handleScroll(QWheelEvent* event)
{
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false; // an ordinary wheel scrolls
    event->accept();
    const double pointer = m_vertical ? event->position().y() : event->position().x();
    const QSize viewport = m_scroll->viewport()->size();
    const TimelineGeometry::Zoom zoom = TimelineGeometry::zoom(
        m_pixelsPerHour, event->angleDelta().y(), pointer, scrollOffset(),
        m_vertical ? viewport.height() : viewport.width());
    if (!zoom.changed)
        return true;
    m_pixelsPerHour = zoom.pixelsPerHour;
    rebuild();
    QScrollBar* bar = m_vertical ? m_scroll->verticalScrollBar() : m_scroll->horizontalScrollBar();
    const int target = static_cast<int>(std::lround(zoom.scrollOffset));
    bar->setValue(target);
    // The scroll bar takes the new content length once the scroll area has laid it out.
    QTimer::singleShot(0, bar, [bar, target] { bar->setValue(target); });
    return true;
}

void GenericTimeline::onHover(int track, double timeCoordinate, QPointF windowPos)
{
    if (track < 0 || track >= m_tracks.size())
        return;
    const QList<TimeBlock>& blocks = m_tracks[track].blocks;
    const int hit = TimelineGeometry::hitTest(blocks, m_pixelsPerHour, timeCoordinate);
    if (hit < 0) {
        removeTooltip();
        return;
    }
    // A new block gets a new card; the same block moves its card along with the pointer.
    showTooltip(blocks[hit], windowPos);
}

void GenericTimeline::showTooltip(const TimeBlock& block, QPointF windowPos)
{
    if (m_overlayEntry && m_hoveredBlock && sameBlock(*m_hoveredBlock, block)) {
        m_overlayEntry->placeAt(windowPos);
        return;
    }
    removeTooltip();
    m_hoveredBlock = block;
    m_overlayEntry = new TimelineHoverCard(block, AppStyle::isDark(*this), window());
    m_overlayEntry->placeAt(windowPos);
}

void GenericTimeline::removeTooltip()
{
    // The card is a child of the window, which may be walking its children right now (hiding them, when
    // the pointer leaves on a hide): it goes out of sight at once and is deleted afterwards.
    if (m_overlayEntry) {
        m_overlayEntry->hide();
        m_overlayEntry->deleteLater();
    }
    m_overlayEntry = nullptr;
    m_hoveredBlock.reset();
}

} // namespace orvane
