#include "support/fake_clock.h"
#include "ui/components/block_piece_cache.h"
#include "ui/components/generic_timeline.h"
#include "ui/components/rounded_block_shape.h"
#include "ui/components/timeline_colors.h"
#include "ui/components/timeline_content.h"
#include "ui/components/timeline_geometry.h"
#include "ui/components/timeline_hover_card.h"
#include "ui/components/track_block_painter.h"
#include "ui/language_guard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::localTime;

TimeBlock block(QDateTime start, QDateTime end, QString title = u"Editor"_s,
                std::optional<QString> subtitle = std::nullopt)
{
    return TimeBlock(u"evt-1"_s, std::move(start), std::move(end), std::move(title), QColor(0xFF10B981),
                     std::move(subtitle));
}

struct PlacementCase {
    const char* name;
    QDateTime start;
    QDateTime end;
    double pixelsPerHour;
    double offset;
    double length;
};

class TimelineBlockPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TimelineBlockPlacement, OffsetFromTimeOfDayAndLengthFromWholeMinutes)
{
    const PlacementCase& c = GetParam();
    const TimeBlock b = block(c.start, c.end);
    EXPECT_DOUBLE_EQ(TimelineGeometry::blockOffset(b, c.pixelsPerHour), c.offset);
    EXPECT_DOUBLE_EQ(TimelineGeometry::blockLength(b, c.pixelsPerHour), c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineBlockPlacement,
    ::testing::Values(
        PlacementCase{"half_hour_at_nine", localTime(2026, 3, 1, 9, 0), localTime(2026, 3, 1, 9, 30), 60, 540, 30},
        PlacementCase{"seconds_ignored", localTime(2026, 3, 1, 9, 15, 59), localTime(2026, 3, 1, 9, 46, 58), 120,
                      1110, 60}, // 30 whole minutes 59 s -> 30
        PlacementCase{"under_a_minute_is_two_pixels", localTime(2026, 3, 1, 10, 0), localTime(2026, 3, 1, 10, 0, 59),
                      300, 3000, 2},
        PlacementCase{"end_before_start_is_two_pixels", localTime(2026, 3, 1, 10, 0), localTime(2026, 3, 1, 9, 0), 60,
                      600, 2},
        PlacementCase{"crosses_midnight_uncut", localTime(2026, 3, 1, 23, 50), localTime(2026, 3, 2, 1, 10), 60, 1430,
                      80},
        PlacementCase{"date_ignored", localTime(2026, 2, 27, 6, 30), localTime(2026, 2, 27, 7, 0), 20, 130, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimelineGeometry, BlockFillsTheTrackLessTwoPixelsEachSideAcrossTheAxis)
{
    const TimeBlock b = block(localTime(2026, 3, 1, 1, 0), localTime(2026, 3, 1, 2, 0));
    EXPECT_EQ(TimelineGeometry::blockRect(b, 60, true, QSizeF(120, 1460)), QRectF(2, 60, 116, 60));
    EXPECT_EQ(TimelineGeometry::blockRect(b, 60, false, QSizeF(1460, 50)), QRectF(60, 2, 60, 46));
    EXPECT_DOUBLE_EQ(TimelineGeometry::axisLength(60), 1460);
}

TEST(TimelineGeometry, HitTestTakesTheFirstBlockWhoseIntervalHoldsThePointBothEndsIncluded)
{
    const QList<TimeBlock> blocks{
        block(localTime(2026, 3, 1, 9, 0), localTime(2026, 3, 1, 10, 0), u"first"_s),
        block(localTime(2026, 3, 1, 9, 30), localTime(2026, 3, 1, 11, 0), u"overlapping, painted on top"_s),
        block(localTime(2026, 3, 1, 12, 0), localTime(2026, 3, 1, 12, 0, 30), u"short"_s),
    };
    struct {
        double at;
        int expected;
    } const cases[] = {{539.9, -1}, {540, 0}, {570, 0}, {600, 0}, {600.5, 1}, {660, 1}, {661, -1},
                       {720, 2},    {722, 2}, {722.1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(TimelineGeometry::hitTest(blocks, 60, c.at), c.expected) << "at " << c.at;
}

TEST(TimelineLabelRules, ExtentAndLineLimits)
{
    EXPECT_FALSE(TimelineGeometry::hasLabelRoom(14));
    EXPECT_TRUE(TimelineGeometry::hasLabelRoom(15));
    struct {
        bool vertical;
        double height;
        int lines;
    } const cases[] = {{true, 30, 2}, {true, 180, 10}, {true, 1000, 10}, {true, 11, 1}, {true, 36, 3},
                       {false, 400, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(TimelineGeometry::maxLabelLines(c.vertical, c.height), c.lines) << c.height;

    EXPECT_EQ(TimelineGeometry::labelText(block({}, {}, u"Editor"_s, u"main.cpp"_s)), u"Editor\nmain.cpp"_s);
    EXPECT_EQ(TimelineGeometry::labelText(block({}, {}, u"Editor"_s, u""_s)), u"Editor"_s);
}

TEST(TimelineLabelRules, LayoutCutsTheLastLineWithDotsAndDropsALabelTooTall)
{
    const QFont font = TrackBlockPainter::labelFont();
    const double line = QFontMetricsF(font).height();
    const QString longText = u"A rather long window title that cannot fit"_s;

    const auto one = TextLines::layout(longText, font, 80, 1, 100, u".."_s);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->lines.size(), 1);
    EXPECT_TRUE(one->lines[0].endsWith(u".."_s)) << one->lines[0].toStdString();
    EXPECT_LE(one->width, 80);

    const auto two = TextLines::layout(u"Editor\nmain.cpp"_s, font, 200, 2, 100, u".."_s);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->lines, QStringList({u"Editor"_s, u"main.cpp"_s}));
    EXPECT_DOUBLE_EQ(two->height, 2 * line);

    // Subtitle cut off by the line limit: the title line ends with "..".
    const auto cut = TextLines::layout(u"Editor\nmain.cpp"_s, font, 200, 1, 100, u".."_s);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->lines, QStringList({u"Editor.."_s}));

    EXPECT_FALSE(TextLines::layout(u"Editor"_s, font, 200, 1, line - 0.5));
    EXPECT_TRUE(TextLines::layout(u"Editor"_s, font, 200, 1, line));
}

TEST(TimelineLabelRules, BlockLabelFollowsItsRectangle)
{
    const TimeBlock b = block(localTime(2026, 3, 1, 9, 0), localTime(2026, 3, 1, 9, 14));
    // 14 pixels long along the axis: no label, whatever the room across.
    EXPECT_FALSE(TrackBlockPainter::labelFor(b, QRectF(2, 0, 200, 14), true));
    EXPECT_FALSE(TrackBlockPainter::labelFor(b, QRectF(0, 2, 14, 200), false));
    // A 30-pixel block at 60 pixels per hour in the vertical layout holds title and subtitle.
    const TimeBlock withSubtitle = block({}, {}, u"Editor"_s, u"main.cpp"_s);
    const auto label = TrackBlockPainter::labelFor(withSubtitle, QRectF(2, 0, 200, 30), true);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->lines.size(), 2);
}

TEST(TimelineRuler, EveryHourLabelIsWholeInsideTheRulerAtBothEnds)
{
    QFont font;
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    for (const bool vertical : {false, true}) {
        const QSizeF size = vertical ? QSizeF(48, 24 * 60) : QSizeF(24 * 60, 30);
        const TimeColumnPainter ruler(60, vertical, false);
        for (int hour = 0; hour <= 24; ++hour) {
            const QRectF place = ruler.labelRect(hour, size, metrics);
            EXPECT_TRUE(QRectF(QPointF(0, 0), size).contains(place)) << (vertical ? "vertical " : "horizontal ") << hour;
        }
        const QRectF noon = ruler.labelRect(12, size, metrics);
        EXPECT_DOUBLE_EQ(vertical ? noon.center().y() : noon.center().x(), 12 * 60.0) << "centred on its hour";
    }
}

TEST(TimelineRepaintRules, PaintersRepaintOnlyWhenTheirInputsChange)
{
    const QList<TimeBlock> blocks{block(localTime(2026, 3, 1, 9, 0), localTime(2026, 3, 1, 10, 0))};
    const TrackBlockPainter base(blocks, 60, true, false);
    EXPECT_FALSE(TrackBlockPainter(blocks, 60, true, false).shouldRepaint(base));
    EXPECT_TRUE(TrackBlockPainter(QList<TimeBlock>(blocks.begin(), blocks.end()), 60, true, false).shouldRepaint(base));
    EXPECT_TRUE(TrackBlockPainter(blocks, 66, true, false).shouldRepaint(base));
    EXPECT_TRUE(TrackBlockPainter(blocks, 60, false, false).shouldRepaint(base));
    EXPECT_TRUE(TrackBlockPainter(blocks, 60, true, true).shouldRepaint(base));

    EXPECT_FALSE(TimeColumnPainter(60, false, false).shouldRepaint(TimeColumnPainter(60, true, false)));
    EXPECT_TRUE(TimeColumnPainter(60, true, true).shouldRepaint(TimeColumnPainter(60, true, false)));
    EXPECT_FALSE(GridLinePainter(60, false).shouldRepaint(GridLinePainter(60, true)));
    EXPECT_TRUE(GridLinePainter(54, true).shouldRepaint(GridLinePainter(60, true)));
}

// Paints one track's blocks into an image, time running right (or down when `vertical`), 60 pixels per hour.
QImage paintTrack(const QList<TimeBlock>& blocks, bool vertical)
{
    const QSize size = vertical ? QSize(100, 300) : QSize(300, 100);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TrackBlockPainter(blocks, 60, vertical, false).paint(painter, QSizeF(size), QRectF());
    return image;
}

// A zoom step's painter takes the blocks' times from the painter before it only when it paints the same blocks.
TEST(TimelineRepaintRules, AZoomStepPaintsLikeAFreshPainter)
{
    const auto paint = [](const TrackBlockPainter& painter) {
        QImage image(100, 600, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, QSizeF(image.size()), QRectF());
        return image;
    };
    const QList<TimeBlock> morning{block(localTime(2026, 3, 1, 1, 0), localTime(2026, 3, 1, 2, 30)),
                                   block(localTime(2026, 3, 1, 4, 10), localTime(2026, 3, 1, 4, 40))};
    const QList<TimeBlock> later{block(localTime(2026, 3, 1, 3, 0), localTime(2026, 3, 1, 3, 45)),
                                 block(localTime(2026, 3, 1, 5, 0), localTime(2026, 3, 1, 6, 0))};
    const TrackBlockPainter before(morning, 60, true, false);
    paint(before); // works the times out
    for (const auto& [name, blocks] : {std::pair("same blocks", morning), std::pair("other blocks", later)}) {
        TrackBlockPainter zoomed(blocks, 90, true, false);
        zoomed.takeOverFrom(before);
        EXPECT_EQ(paint(zoomed), paint(TrackBlockPainter(blocks, 90, true, false))) << name;
    }
}

TEST(TimelineThinBlocks, ShortBlocksKeepTheirColoursDashesHighlightAndOrder)
{
    auto at = [](int hour, int minute) { return localTime(2026, 3, 1, hour, minute); };
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    QList<TimeBlock> blocks{
        TimeBlock(u"a"_s, at(1, 0), at(1, 3), u"a"_s, red),                                   // 60..63
        TimeBlock(u"idle"_s, at(2, 0), at(2, 5), u"idle"_s, Qt::gray, std::nullopt, false, true), // 120..125
        TimeBlock(u"h"_s, at(3, 0), at(3, 8), u"h"_s, blue, std::nullopt, true),               // 180..188
        TimeBlock(u"under"_s, at(4, 0), at(4, 30), u"under"_s, blue),                          // 240..270
        TimeBlock(u"over"_s, at(4, 10), at(4, 13), u"over"_s, red),                            // 250..253
    };
    for (const bool vertical : {false, true}) {
        const QImage image = paintTrack(blocks, vertical);
        // (along the time axis, across it) to pixels.
        auto pixel = [&](int along, int across) {
            return vertical ? image.pixelColor(across, along) : image.pixelColor(along, across);
        };
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        EXPECT_EQ(pixel(61, 50).red(), 255);
        EXPECT_NEAR(pixel(61, 50).alpha(), 204, 3); // 0.8 of the colour
        EXPECT_EQ(pixel(61, 1).alpha(), 0);          // 2 pixels of inset
        EXPECT_EQ(pixel(58, 50).alpha(), 0);

        // The placeholder's long side: dashed from the block's start across, 4 drawn and 3 left out.
        const int dashed = pixel(120, 3).alpha();
        const int gap = pixel(120, 7).alpha();
        EXPECT_GT(dashed, gap + 60) << dashed << " " << gap;
        EXPECT_GT(pixel(120, 10).alpha(), gap + 60);
        EXPECT_NEAR(pixel(122, 7).alpha(), 77, 3); // grey 300 at 0.3 inside

        // A highlighted thin block: opaque fill, yellow sides and ends.
        EXPECT_EQ(pixel(184, 50), QColor(blue));
        EXPECT_EQ(pixel(180, 50), QColor(255, 255, 0));
        EXPECT_EQ(pixel(184, 2), QColor(255, 255, 0));

        // A thin block later in the list is painted over the earlier long one.
        EXPECT_GT(pixel(251, 50).red(), 150);
        EXPECT_LT(pixel(251, 50).blue(), 100);
        EXPECT_GT(pixel(260, 50).blue(), 150);
    }
}

// The hour lines and the line between tracks run the whole length of a track without a gap or a doubled
// row, in both layouts (the tall ones are filled in bands).
TEST(TimelineLines, HourLinesAndTrackSeparatorsRunUnbroken)
{
    for (const bool vertical : {true, false}) {
        QScrollBar bar;
        TimelineContent content(bar);
        content.setState({TimelineTrack(u"a"_s, u"a"_s, QIcon(), {}), TimelineTrack(u"b"_s, u"b"_s, QIcon(), {})}, 60,
                         vertical, false);
        content.resize(vertical ? QSize(250, 400) : QSize(400, 250));
        QImage image(content.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        content.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        // Along the time axis at `along`, `across` pixels into the tracks' area.
        auto pixel = [&](int along, int across) {
            return vertical ? image.pixelColor(TimelineContent::kTimeColumnWidth + across, along)
                            : image.pixelColor(along, TimelineContent::kRulerHeight + across);
        };
        const int acrossTracks = vertical ? 250 - TimelineContent::kTimeColumnWidth : 250 - TimelineContent::kRulerHeight;
        const int separator = static_cast<int>(std::floor(acrossTracks / 2.0 - 0.5));
        const int hourLine = 3 * 60;
        const QColor line = pixel(hourLine, 7);
        const QColor between = pixel(7, separator);
        EXPECT_GT(line.alpha(), 0) << vertical;
        EXPECT_GT(between.alpha(), 0) << vertical;
        for (int i = 0; i < acrossTracks - 1; ++i) { // the last track's own separator closes the area
            if (i != separator) {
                EXPECT_EQ(pixel(hourLine, i), line) << (vertical ? "vertical " : "horizontal ") << i;
            }
        }
        for (int i = 0; i < 390; ++i) {
            if (i % 60 != 0) {
                EXPECT_EQ(pixel(i, separator), between) << (vertical ? "vertical " : "horizontal ") << i;
            }
        }
        EXPECT_EQ(pixel(hourLine + 1, 7).alpha(), 0) << vertical;
    }
}

TEST(TimelineTallBlocks, DrawnInPiecesTheyLookLikeOneRoundedRectangle)
{
    struct {
        const char* name;
        QRectF rect;
        QPen outline;
    } const cases[] = {
        {"ordinary", QRectF(10, 5.5, 20, 300.3), QPen(QColor(255, 255, 255, 51), 0.5)},
        {"highlighted", QRectF(40, 3.25, 13, 250), QPen(QColor(255, 255, 0), 3)},
        {"wide and long", QRectF(60, 0.75, 35, 180.5), QPen(QColor(255, 255, 255, 51), 0.5)},
    };
    const QColor fill = TimelineColors::withAlpha(QColor(0xFF10B981), 0.8);
    for (const auto& c : cases) {
        QImage pieces(100, 320, QImage::Format_ARGB32_Premultiplied);
        pieces.fill(Qt::transparent);
        QImage whole = pieces;
        {
            QPainter painter(&pieces);
            painter.setRenderHint(QPainter::Antialiasing);
            RoundedBlockShape::paint(painter, c.rect, 4, fill, c.outline);
        }
        {
            QPainter painter(&whole);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(c.outline);
            painter.setBrush(fill);
            painter.drawRoundedRect(c.rect, 4, 4);
        }
        int different = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QColor a = pieces.pixelColor(x, y);
                const QColor b = whole.pixelColor(x, y);
                // Sides snapped to whole pixels change edge pixels by at most about half their coverage.
                if (std::abs(a.alpha() - b.alpha()) > 40 || std::abs(a.red() - b.red()) > 40 ||
                    std::abs(a.green() - b.green()) > 40 || std::abs(a.blue() - b.blue()) > 40)
                    ++different;
            }
        }
        EXPECT_EQ(different, 0) << c.name;
        EXPECT_EQ(pieces.pixelColor(static_cast<int>(c.rect.center().x()), 150), whole.pixelColor(
                      static_cast<int>(c.rect.center().x()), 150)) << c.name;
    }
}

// Blocks seen before are copied from images: each block, painted (twice, the second time from images) after
// others through the same cache, must look exactly as drawn straight, whatever colour, outline, size, dashes,
// place or pixel ratio came before it. Short blocks are one piece, tall ones several.
TEST(TimelineBlockImages, CopiedBlocksLookAsDrawnStraight)
{
    const QColor green = TimelineColors::withAlpha(QColor(0xFF10B981), 0.8);
    const QColor amber = TimelineColors::withAlpha(QColor(0xFFF59E0B), 0.8);
    const QPen hairline(QColor(255, 255, 255, 51), 0.5);
    struct {
        const char* name;
        QRectF rect;
        QColor fill;
        QPen outline;
        bool dashed;
        double ratio;
    } const cases[] = {
        {"first", QRectF(10, 2, 15, 246), green, hairline, false, 1},
        {"same look elsewhere", QRectF(52, 2, 15, 246), green, hairline, false, 1},
        {"another colour", QRectF(10, 2, 15, 246), amber, hairline, false, 1},
        {"highlighted", QRectF(10, 2, 15, 246), QColor(0xFF10B981), QPen(QColor(255, 255, 0), 3), false, 1},
        {"placeholder", QRectF(10, 2, 15, 246), green, QPen(QColor(156, 163, 175), 1.5), true, 1},
        {"placeholder further down", QRectF(10, 9.5, 15, 246), green, QPen(QColor(156, 163, 175), 1.5), true, 1},
        {"narrower", QRectF(10, 2, 10, 246), green, hairline, false, 1},
        {"shorter", QRectF(10, 2, 15, 200), green, hairline, false, 1},
        {"half a pixel lower", QRectF(10, 2.5, 15, 246), green, hairline, false, 1},
        {"twice the pixels", QRectF(10, 2, 15, 246), green, hairline, false, 2},
        {"short", QRectF(2, 10, 60, 15), green, hairline, false, 1},
        {"short, another colour", QRectF(2, 10, 60, 15), amber, hairline, false, 1},
        {"short, half a pixel right", QRectF(2.5, 10, 60, 15), amber, hairline, false, 1},
        {"short placeholder", QRectF(2, 10, 60, 15), green, QPen(QColor(156, 163, 175), 1.5), true, 1},
        {"short, twice the pixels", QRectF(2, 10, 60, 15), green, hairline, false, 2},
    };
    BlockPieceCache cache;
    for (const auto& c : cases) {
        auto paint = [&](BlockPieceCache* pieces) {
            QImage image(QSize(80, 260) * c.ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            RoundedBlockShape::paint(painter, c.rect, 4, c.fill, c.outline, c.dashed, pieces);
            return image;
        };
        const QImage straight = paint(nullptr);
        EXPECT_EQ(paint(&cache), straight) << c.name << ", first time";
        EXPECT_EQ(paint(&cache), straight) << c.name << ", from images";
    }
}

struct ZoomCase {
    const char* name;
    double pixelsPerHour;
    int qtAngleDeltaY; // negative: wheel turned down
    bool changed;
    double expected;
};

class TimelineZoomSteps : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(TimelineZoomSteps, WheelDownZoomsOutWithinTwentyToThreeHundred)
{
    const ZoomCase& c = GetParam();
    const auto zoom = TimelineGeometry::zoom(c.pixelsPerHour, c.qtAngleDeltaY, 0, 0, 500);
    EXPECT_EQ(zoom.changed, c.changed);
    EXPECT_NEAR(zoom.pixelsPerHour, c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimelineZoomSteps,
                         ::testing::Values(ZoomCase{"down_zooms_out", 60, -120, true, 54},
                                           ZoomCase{"up_zooms_in", 60, 120, true, 66},
                                           ZoomCase{"sideways_zooms_in", 60, 0, true, 66},
                                           ZoomCase{"down_clamps_at_twenty", 22, -120, true, 20},
                                           ZoomCase{"down_at_twenty_does_nothing", 20, -120, false, 20},
                                           ZoomCase{"up_at_three_hundred_does_nothing", 300, 120, false, 300},
                                           ZoomCase{"up_clamps_at_three_hundred", 290, 120, true, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimelineZoomAnchor, TimeUnderThePointerStaysUnderIt)
{
    struct {
        double pixelsPerHour;
        int delta;
        double pointer;
        double scroll;
        double viewport;
        double expectedScroll;
    } const cases[] = {
        {60, 120, 200, 400, 500, 460},   // 10:00 under the pointer: 66 * 10 - 200
        {60, -120, 250, 650, 500, 560},  // 15:00: 54 * 15 - 250
        {60, -120, 100, 0, 500, 0},      // would go below 0: clamped
        {300, -120, 0, 6700, 500, 6000}, // 22:20 at 270 is 6030, past the new end 6500 - 500: clamped
    };
    for (const auto& c : cases) {
        const auto zoom = TimelineGeometry::zoom(c.pixelsPerHour, c.delta, c.pointer, c.scroll, c.viewport);
        EXPECT_NEAR(zoom.scrollOffset, c.expectedScroll, 1e-6) << c.pixelsPerHour << " " << c.scroll;
    }
}

TEST(TimelineHoverCardPlacement, FlipsLeftAndUpNearTheWindowEdges)
{
    struct {
        QPointF pointer;
        QPointF expected;
    } const cases[] = {
        {{100, 100}, {112, 112}},
        {{568, 100}, {580, 112}}, // 568 + 12 + 220 = 800 fits exactly
        {{569, 100}, {337, 112}},
        {{100, 468}, {112, 480}}, // 468 + 12 + 120 = 600
        {{100, 469}, {112, 337}},
        {{790, 590}, {558, 458}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimelineGeometry::hoverCardPosition(c.pointer, QSizeF(800, 600)), c.expected) << c.pointer.x();
}

TEST(TimelineTexts, TimesDurationsAndRulerInBothLanguages)
{
    EXPECT_EQ(TimelineGeometry::formatTime(localTime(2026, 3, 1, 7, 5, 59)), u"07:05"_s);
    EXPECT_EQ(TimelineGeometry::rulerText(0), u"00:00"_s);
    EXPECT_EQ(TimelineGeometry::rulerText(24), u"24:00"_s);
    struct {
        qint64 minutes;
        const char16_t* en;
        const char16_t* zh;
    } const cases[] = {{0, u"0minutes", u"0分钟"},          {45, u"45minutes", u"45分钟"},
                       {59, u"59minutes", u"59分钟"},       {60, u"1hours", u"1小时"},
                       {120, u"2hours", u"2小时"},          {125, u"2hours 5minutes", u"2小时 5分钟"},
                       {-30, u"0minutes", u"0分钟"}};
    for (const auto& c : cases) {
        {
            test::LanguageGuard english(Language::English);
            EXPECT_EQ(TimelineGeometry::durationText(c.minutes), QString::fromUtf16(c.en));
        }
        test::LanguageGuard chinese(Language::Chinese);
        EXPECT_EQ(TimelineGeometry::durationText(c.minutes), QString::fromUtf16(c.zh));
    }
    test::LanguageGuard chinese(Language::Chinese);
    EXPECT_EQ(TimelineGeometry::durationLine(block(localTime(2026, 3, 1, 9, 0), localTime(2026, 3, 1, 9, 0, 40))),
              u"时长: 0分钟"_s);
}

// A shown timeline in a window, with one track holding two blocks.
class TimelineWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(800, 600);
        timeline = new GenericTimeline(tracks(), true, &window);
        timeline->setGeometry(0, 0, 800, 600);
        window.show();
        QApplication::processEvents();
    }

    static QList<TimelineTrack> tracks()
    {
        return {TimelineTrack(u"dev-laptop"_s, u"laptop"_s, QIcon(),
                              {block(localTime(2026, 3, 1, 1, 0), localTime(2026, 3, 1, 2, 0), u"Editor"_s),
                               block(localTime(2026, 3, 1, 3, 0), localTime(2026, 3, 1, 4, 0), u"Browser"_s)})};
    }

    void moveOver(QPointF contentPos, Qt::MouseButtons buttons = Qt::NoButton)
    {
        TimelineContent* content = timeline->content();
        QMouseEvent move(QEvent::MouseMove, contentPos, content->mapToGlobal(contentPos), Qt::NoButton, buttons,
                         Qt::NoModifier);
        QApplication::sendEvent(content, &move);
    }

    void wheel(QPointF viewportPos, int deltaY, Qt::KeyboardModifiers modifiers)
    {
        QWidget* viewport = timeline->scrollArea()->viewport();
        QWheelEvent event(viewportPos, viewport->mapToGlobal(viewportPos), QPoint(), QPoint(0, deltaY), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
        QApplication::processEvents();
    }

    QWidget window;
    GenericTimeline* timeline = nullptr;
};

TEST_F(TimelineWidget, HoverShowsACardThatFollowsThePointerAndLeavesWithIt)
{
    // Track column starts at x = 50; 01:30 is at y = 90 at 60 pixels per hour.
    moveOver({100, 90});
    ASSERT_NE(timeline->hoverCard(), nullptr);
    EXPECT_EQ(timeline->hoverCard()->block().title, u"Editor"_s);
    const QPoint windowPos = timeline->content()->mapTo(&window, QPoint(100, 90));
    EXPECT_EQ(timeline->hoverCard()->boxGeometry().topLeft(), windowPos + QPoint(12, 12));
    EXPECT_TRUE(timeline->hoverCard()->testAttribute(Qt::WA_TransparentForMouseEvents));

    moveOver({100, 100});
    ASSERT_NE(timeline->hoverCard(), nullptr);
    EXPECT_EQ(timeline->hoverCard()->boxGeometry().topLeft(), windowPos + QPoint(12, 22));

    moveOver({100, 200}); // 03:20: the other block gets its own card
    ASSERT_NE(timeline->hoverCard(), nullptr);
    EXPECT_EQ(timeline->hoverCard()->block().title, u"Browser"_s);

    moveOver({100, 150}); // 02:30: nothing there
    EXPECT_EQ(timeline->hoverCard(), nullptr);

    moveOver({100, 90});
    ASSERT_NE(timeline->hoverCard(), nullptr);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(timeline->content(), &leave);
    EXPECT_EQ(timeline->hoverCard(), nullptr);
}

TEST_F(TimelineWidget, RebuildKeepsZoomScrollAndCardAndRemovalTakesTheCard)
{
    wheel({100, 100}, 120, Qt::ControlModifier);
    timeline->scrollArea()->verticalScrollBar()->setValue(50);
    moveOver({100, 100});
    ASSERT_NE(timeline->hoverCard(), nullptr);
    QPointer<QWidget> card = timeline->hoverCard();

    timeline->setTracks(tracks());
    EXPECT_DOUBLE_EQ(timeline->pixelsPerHour(), 66);
    EXPECT_EQ(timeline->scrollOffset(), 50);
    EXPECT_EQ(timeline->hoverCard(), card.data());

    delete timeline;
    EXPECT_TRUE(card.isNull());
}

TEST_F(TimelineWidget, ScrollingUnderAStillPointerTakesTheCard)
{
    moveOver({100, 90});
    ASSERT_NE(timeline->hoverCard(), nullptr);
    wheel({100, 90}, -120, Qt::NoModifier); // the pointer now stands over another hour
    EXPECT_EQ(timeline->hoverCard(), nullptr);

    moveOver({100, 90});
    ASSERT_NE(timeline->hoverCard(), nullptr);
    wheel({100, 90}, 120, Qt::ControlModifier); // a zoom step moves the blocks as well
    EXPECT_EQ(timeline->hoverCard(), nullptr);
}

TEST_F(TimelineWidget, HidingTheWindowTakesTheCard)
{
    moveOver({100, 90});
    QPointer<QWidget> card = timeline->hoverCard();
    ASSERT_FALSE(card.isNull());
    window.hide(); // hides its children one by one, the card among them
    EXPECT_EQ(timeline->hoverCard(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(card.isNull());
}

TEST_F(TimelineWidget, ControlWheelZoomsAroundThePointerAndThePlainWheelOnlyScrolls)
{
    QScrollBar* bar = timeline->scrollArea()->verticalScrollBar();
    bar->setValue(300);
    wheel({100, 300}, -120, Qt::ControlModifier); // wheel down: zoom out; 10:00 stays at y = 300
    EXPECT_DOUBLE_EQ(timeline->pixelsPerHour(), 54);
    EXPECT_EQ(timeline->scrollOffset(), 240);

    wheel({100, 300}, 120, Qt::MetaModifier);
    EXPECT_NEAR(timeline->pixelsPerHour(), 59.4, 1e-9);
    EXPECT_EQ(timeline->scrollOffset(), 294);

    wheel({100, 300}, -120, Qt::NoModifier);
    EXPECT_NEAR(timeline->pixelsPerHour(), 59.4, 1e-9);
    EXPECT_GT(timeline->scrollOffset(), 294);
}

TEST_F(TimelineWidget, HorizontalLayoutZoomsAlongXAndDragScrolls)
{
    timeline->setVertical(false);
    QApplication::processEvents();
    QScrollBar* bar = timeline->scrollArea()->horizontalScrollBar();
    wheel({200, 100}, 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(timeline->pixelsPerHour(), 66);
    EXPECT_EQ(bar->value(), 20); // 200 * 1.1 - 200

    // Hover in the horizontal layout reads the x coordinate: 01:30 at 99 pixels.
    moveOver({99.0 - bar->value(), 60});
    ASSERT_NE(timeline->hoverCard(), nullptr);
    EXPECT_EQ(timeline->hoverCard()->block().title, u"Editor"_s);

    TimelineContent* content = timeline->content();
    QTest::mousePress(content, Qt::LeftButton, Qt::NoModifier, QPoint(400, 100));
    moveOver({300, 100}, Qt::LeftButton);
    QTest::mouseRelease(content, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    EXPECT_EQ(bar->value(), 120);
}

TEST_F(TimelineWidget, EmptyTrackListStillPaints)
{
    timeline->setTracks({});
    EXPECT_EQ(timeline->content()->trackCount(), 0);
    EXPECT_FALSE(timeline->grab().isNull());
    moveOver({100, 90});
    EXPECT_EQ(timeline->hoverCard(), nullptr);
}

} // namespace
} // namespace orvane
