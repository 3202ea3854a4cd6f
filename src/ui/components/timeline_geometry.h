#pragma once

#include "ui/components/time_block.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace orvane {

// The day timeline's arithmetic, shared by painting, hit-testing, zooming and the hover card. Nothing here
// paints or needs a widget, so tests check it directly.
//
//     const QRectF r = TimelineGeometry::blockRect(block, 60, true, QSizeF(120, 24 * 60 + 20));
struct TimelineGeometry final {
    TimelineGeometry() = delete;

    static constexpr double kInitialPixelsPerHour = 60;
    static constexpr double kMinPixelsPerHour = 20;
    static constexpr double kMaxPixelsPerHour = 300;
    static constexpr double kAxisTail = 20;           // room after the 24:00 line
    static constexpr double kBlockInset = 2;          // across the axis, each side
    static constexpr double kBlockRadius = 4;
    static constexpr double kMinBlockLength = 2;
    static constexpr double kLabelMinExtent = 14;     // a label needs more than this along the axis
    static constexpr double kCardWidth = 220;
    static constexpr double kCardAssumedHeight = 120; // for the placement test only
    static constexpr double kCardGap = 12;

    static double axisLength(double pixelsPerHour) { return 24 * pixelsPerHour + kAxisTail; }
    static double hourOffset(int hour, double pixelsPerHour) { return hour * pixelsPerHour; }

    // Whole minutes from start to end, truncated toward zero (negative when end is before start).
    static qint64 wholeMinutes(const TimeBlock& block);
    // Along the time axis, from the local hour and minute of the start; seconds and the date are ignored.
    static double blockOffset(const TimeBlock& block, double pixelsPerHour);
    static double blockLength(const TimeBlock& block, double pixelsPerHour); // at least 2 pixels
    // The same in two steps, for painters that keep a block's times across zoom levels: the start in hours of
    // the day (offset = hours x pixels per hour), and the length of `wholeMinutes` at a zoom.
    static double blockHour(const TimeBlock& block);
    static double lengthOf(qint64 wholeMinutes, double pixelsPerHour);
    // The block's rectangle inside a track of the given size (vertical: time runs down).
    static QRectF blockRect(const TimeBlock& block, double pixelsPerHour, bool vertical, const QSizeF& trackSize);
    static QRectF blockRect(double offset, double length, bool vertical, const QSizeF& trackSize);

    // The first block in list order whose [offset, offset + length] holds the coordinate; -1 for none.
    static int hitTest(const QList<TimeBlock>& blocks, double pixelsPerHour, double timeCoordinate);

    // Label rules: whether a block this long along the axis gets a label, how many lines it may use,
    // and its text (title, and the subtitle on a second line when there is one).
    static bool hasLabelRoom(double extentAlongAxis) { return extentAlongAxis > kLabelMinExtent; }
    static int maxLabelLines(bool vertical, double blockHeight);
    static QString labelText(const TimeBlock& block);

    // Wheel zoom. `qtAngleDeltaY` is QWheelEvent::angleDelta().y(), negative when the wheel turns down;
    // turning down zooms out, anything else (a sideways wheel too) zooms in.
    struct Zoom {
        bool changed = false;
        double pixelsPerHour = kInitialPixelsPerHour;
        double scrollOffset = 0; // keeps the time under the pointer where it was
    };
    static double zoomFactor(int qtAngleDeltaY) { return qtAngleDeltaY < 0 ? 0.9 : 1.1; }
    static Zoom zoom(double pixelsPerHour, int qtAngleDeltaY, double pointerAlongAxis, double scrollOffset,
                     double viewportLength);

    // Top-left corner of the hover card for a pointer at `pointer` in a window of `window` size: right of
    // and below the pointer, flipped to the left or above where it would leave the window.
    static QPointF hoverCardPosition(const QPointF& pointer, const QSizeF& window);

    static QString formatTime(const QDateTime& time); // "HH:mm"
    static QString durationText(qint64 minutes);      // "45minutes", "2hours 5minutes" (active language)
    static QString durationLine(const TimeBlock& block);
    static QString rulerText(int hour);               // "00:00" … "24:00"
};

} // namespace orvane
