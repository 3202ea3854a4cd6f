#include "ui/components/timeline_geometry.h"

#include "ui/text/bi.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {
constexpr Bi kDuration{u"Duration: ", u"时长: "};
constexpr Bi kMinutes{u"minutes", u"分钟"};
constexpr Bi kHours{u"hours", u"小时"};
} // namespace

qint64 TimelineGeometry::wholeMinutes(const TimeBlock& block)
{
    return block.start.msecsTo(block.end) / 60000; // integer division truncates toward zero
}

double TimelineGeometry::blockHour(const TimeBlock& block)
{
    const QTime time = block.start.time();
    return time.hour() + time.minute() / 60.0;
}

double TimelineGeometry::lengthOf(qint64 wholeMinutes, double pixelsPerHour)
{
    return std::max(kMinBlockLength, static_cast<double>(wholeMinutes) / 60.0 * pixelsPerHour);
}

double TimelineGeometry::blockOffset(const TimeBlock& block, double pixelsPerHour)
{
    return blockHour(block) * pixelsPerHour;
}

double TimelineGeometry::blockLength(const TimeBlock& block, double pixelsPerHour)
{
    return lengthOf(wholeMinutes(block), pixelsPerHour);
}

QRectF TimelineGeometry::blockRect(const TimeBlock& block, double pixelsPerHour, bool vertical, const QSizeF& trackSize)
{
    return blockRect(blockOffset(block, pixelsPerHour), blockLength(block, pixelsPerHour), vertical, trackSize);
}

QRectF TimelineGeometry::blockRect(double offset, double length, bool vertical, const QSizeF& trackSize)
{
    if (vertical)
        return {kBlockInset, offset, trackSize.width() - 2 * kBlockInset, length};
    return {offset, kBlockInset, length, trackSize.height() - 2 * kBlockInset};
}

int TimelineGeometry::hitTest(const QList<TimeBlock>& blocks, double pixelsPerHour, double timeCoordinate)
{
    for (int i = 0; i < blocks.size(); ++i) {
        const double offset = blockOffset(blocks[i], pixelsPerHour);
        if (timeCoordinate >= offset && timeCoordinate <= offset + blockLength(blocks[i], pixelsPerHour))
            return i;
    }
    return -1;
}

int TimelineGeometry::maxLabelLines(bool vertical, double blockHeight)
{
    if (!vertical)
        return 1;
    return std::clamp(static_cast<int>(blockHeight / 12), 1, 10);
}

QString TimelineGeometry::labelText(const TimeBlock& block)
{
    return block.hasSubtitle() ? block.title + u'\n' + *block.subtitle : block.title;
}

TimelineGeometry::Zoom TimelineGeometry::zoom(double pixelsPerHour, int qtAngleDeltaY, double pointerAlongAxis,
                                              double scrollOffset, double viewportLength)
{
    const double next = std::clamp(pixelsPerHour * zoomFactor(qtAngleDeltaY), kMinPixelsPerHour, kMaxPixelsPerHour);
    if (std::abs(next - pixelsPerHour) <= 0.1)
        return {false, pixelsPerHour, scrollOffset};
    const double ratio = (scrollOffset + pointerAlongAxis) / (pixelsPerHour * 24);
    const double maxScroll = std::max(0.0, axisLength(next) - viewportLength);
    return {true, next, std::clamp(ratio * next * 24 - pointerAlongAxis, 0.0, maxScroll)};
}

QPointF TimelineGeometry::hoverCardPosition(const QPointF& pointer, const QSizeF& window)
{
    const double left = pointer.x() + kCardGap + kCardWidth > window.width() ? pointer.x() - kCardWidth - kCardGap
                                                                             : pointer.x() + kCardGap;
    const double top = pointer.y() + kCardGap + kCardAssumedHeight > window.height()
                           ? pointer.y() - kCardAssumedHeight - kCardGap
                           : pointer.y() + kCardGap;
    return {left, top};
}

QString TimelineGeometry::formatTime(const QDateTime& time)
{
    return time.time().toString(u"HH:mm"_s);
}

QString TimelineGeometry::durationText(qint64 minutes)
{
    minutes = std::max<qint64>(minutes, 0); // a block that ends before it starts lasts nothing
    if (minutes < 60)
        return QString::number(minutes) + t(kMinutes);
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes - 60 * hours;
    QString text = QString::number(hours) + t(kHours);
    if (rest >= 1)
        text += u' ' + QString::number(rest) + t(kMinutes);
    return text;
}

QString TimelineGeometry::durationLine(const TimeBlock& block)
{
    return t(kDuration) + durationText(wholeMinutes(block));
}

QString TimelineGeometry::rulerText(int hour)
{
    return u"%1:00"_s.arg(hour, 2, 10, QChar(u'0'));
}

} // namespace orvane
