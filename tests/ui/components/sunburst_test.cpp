#include "support/fake_clock.h"
#include "ui/components/interactive_sunburst.h"
#include "ui/components/sunburst_layout.h"
#include "ui/language_guard.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr double kPi = M_PI;
const QColor kGreen = QColor::fromRgba(0xFF10B981);
const QColor kBlue = QColor::fromRgba(0xFF3B82F6);

CategoryBreakdown group(QString id, qint64 seconds, QList<ItemBreakdown> items = {}, QColor color = kGreen)
{
    return {id, id.toUpper(), seconds, color, std::move(items), false};
}

ItemBreakdown item(QString id, qint64 seconds)
{
    return {id, u"app "_s + id, seconds, {}};
}

// A point at `angle` (radians, clockwise from three o'clock) and `radius` from the centre of a square of `side`.
QPointF at(double angle, double radius, double side = 200)
{
    return {side / 2 + radius * std::cos(angle), side / 2 + radius * std::sin(angle)};
}

TEST(SunburstSegments, GroupsFromTwelveOClockWithGapsAndMembersInsideTheirGroup)
{
    // 3 groups: 3600 + 0 + 1800 seconds; the first has members 1:3, the empty one still takes a gap.
    const QList<CategoryBreakdown> categories{group(u"work"_s, 3600, {item(u"a"_s, 100), item(u"b"_s, 300)}),
                                              group(u"zero"_s, 0),
                                              group(u"fun"_s, 1800, {item(u"c"_s, 0)}, kBlue)};
    const auto segments = SunburstLayout::segments(categories, 200);
    ASSERT_EQ(segments.size(), 5);
    const double room = 2 * kPi - 3 * 0.02;

    EXPECT_TRUE(segments[0].isCategory);
    EXPECT_DOUBLE_EQ(segments[0].startAngle, -kPi / 2);
    EXPECT_NEAR(segments[0].sweepAngle, room * 2 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(segments[0].innerRadius, 86);
    EXPECT_DOUBLE_EQ(segments[0].outerRadius, 100);

    const double memberRoom = segments[0].sweepAngle - 2 * 0.01;
    EXPECT_FALSE(segments[1].isCategory);
    EXPECT_EQ(segments[1].parentLabel, u"WORK"_s);
    EXPECT_DOUBLE_EQ(segments[1].startAngle, -kPi / 2);
    EXPECT_NEAR(segments[1].sweepAngle, memberRoom / 4, 1e-12);
    EXPECT_NEAR(segments[2].startAngle, -kPi / 2 + memberRoom / 4 + 0.01, 1e-12);
    EXPECT_NEAR(segments[2].sweepAngle, memberRoom * 3 / 4, 1e-12);
    EXPECT_DOUBLE_EQ(segments[1].innerRadius, 72);
    EXPECT_DOUBLE_EQ(segments[1].outerRadius, 82);
    EXPECT_EQ(segments[1].color.rgb(), kGreen.rgb());
    EXPECT_NEAR(segments[1].color.alphaF(), 0.6, 0.01);

    EXPECT_EQ(segments[3].id, u"zero"_s);
    EXPECT_DOUBLE_EQ(segments[3].sweepAngle, 0);
    EXPECT_NEAR(segments[3].startAngle, -kPi / 2 + room * 2 / 3 + 0.02, 1e-12);
    // Members summing to 0 get no inner arcs: "fun" is the last segment.
    EXPECT_EQ(segments[4].id, u"fun"_s);
    EXPECT_NEAR(segments[4].startAngle, segments[3].startAngle + 0.02, 1e-12);
    EXPECT_NEAR(segments[4].startAngle + segments[4].sweepAngle + 0.02, 1.5 * kPi, 1e-12);
}

TEST(SunburstSegments, OneGroupWithOneMemberFillsTheCircleWithoutGaps)
{
    const auto segments = SunburstLayout::segments({group(u"work"_s, 60, {item(u"a"_s, 60)})}, 200);
    ASSERT_EQ(segments.size(), 2);
    EXPECT_NEAR(segments[0].sweepAngle, 2 * kPi, 1e-12);
    EXPECT_NEAR(segments[1].sweepAngle, 2 * kPi, 1e-12);
    EXPECT_TRUE(SunburstLayout::segments({}, 200).isEmpty());
    EXPECT_TRUE(SunburstLayout::segments({group(u"a"_s, 0)}, 200).isEmpty());
}

TEST(SunburstHitTest, RingsAnglesToleranceAndTheWrapAtThreeOClock)
{
    // Two equal groups: A from 12 o'clock clockwise to just before 6, B from just after 6 over 9 back to 12.
    const QList<CategoryBreakdown> categories{
        group(u"A"_s, 100, {item(u"x"_s, 1), item(u"y"_s, 1)}), group(u"B"_s, 100, {}, kBlue),
        group(u"C"_s, 0)};
    const auto segments = SunburstLayout::segments(categories, 200);
    struct {
        const char* name;
        QPointF position;
        const char16_t* id; // none: no hit
        bool isCategory;
    } const cases[] = {
        {"outer ring at 3 o'clock", at(0, 93), u"A", true},
        {"outer ring just past 12 o'clock", at(-kPi / 2 + 0.005, 93), u"A", true},
        {"rim edge inside tolerance", at(0, 100.005), u"A", true},
        {"beyond the rim", at(0, 100.02), nullptr, true},
        {"between the rings", at(0, 84), nullptr, true},
        {"inner ring at 3 o'clock: second member", at(0, 77), u"y", false},
        {"inner ring early: first member", at(-kPi / 2 + 0.2, 77), u"x", false},
        {"centre", at(0, 0), nullptr, true},
        {"9 o'clock", at(kPi, 95), u"B", true},
        {"inner ring at 9 o'clock: B has no members", at(kPi, 77), nullptr, true},
    };
    for (const auto& c : cases) {
        const auto hover = SunburstLayout::hitTest(segments, c.position, 200);
        if (!c.id) {
            EXPECT_FALSE(hover) << c.name;
            continue;
        }
        ASSERT_TRUE(hover) << c.name;
        EXPECT_EQ(hover->id, QString::fromUtf16(c.id)) << c.name;
        EXPECT_EQ(hover->isCategory, c.isCategory) << c.name;
    }
    const auto member = SunburstLayout::hitTest(segments, at(0, 77), 200);
    EXPECT_EQ(member->label, u"A > app y"_s);
    EXPECT_DOUBLE_EQ(member->color.alphaF(), 1.0);

    // A group that starts just before 3 o'clock and ends after it (its arc crosses angle 0).
    SunburstSegment crossing{u"w"_s, u"W"_s, 1, kGreen, -0.3, 0.6, 86, 100, true, std::nullopt};
    struct {
        double angle;
        bool hit;
    } const wrap[] = {{-0.3, true}, {-0.305, true}, {-0.32, false}, {0, true}, {0.3, true}, {0.305, true},
                      {0.32, false}, {kPi, false}};
    for (const auto& w : wrap)
        EXPECT_EQ(SunburstLayout::hitTest({crossing}, at(w.angle, 93), 200).has_value(), w.hit) << w.angle;
}

TEST(SunburstHitTest, HoverInfosAreEqualByIdAndRing)
{
    const HoverInfo a{u"code"_s, u"Work > Editor"_s, 10, kGreen, false};
    const HoverInfo b{u"code"_s, u"Study > Editor"_s, 99, kBlue, false};
    const HoverInfo c{u"code"_s, u"code"_s, 10, kGreen, true};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, c);
}

TEST(SunburstArcs, ClockwiseRadiansBecomeQtsCounterClockwiseSixteenths)
{
    EXPECT_EQ(SunburstLayout::qtArc(-kPi / 2, kPi / 2), std::make_pair(1440, -1440)); // 12 to 3 o'clock
    EXPECT_EQ(SunburstLayout::qtArc(0, kPi), std::make_pair(0, -2880));                // 3 over 6 to 9
    EXPECT_EQ(SunburstLayout::qtArc(-kPi / 2, 2 * kPi), std::make_pair(1440, -5760));
}

TEST(SunburstTexts, DurationsSharesAndTooltipInBothLanguages)
{
    struct {
        qint64 seconds;
        const char16_t* en;
        const char16_t* zh;
    } const cases[] = {{59, u"0m", u"0分"}, {3600, u"1h", u"1时"}, {3660, u"1h 1m", u"1时 1分"},
                       {7199, u"1h 59m", u"1时 59分"}};
    for (const auto& c : cases) {
        {
            test::LanguageGuard english(Language::English);
            EXPECT_EQ(SunburstLayout::durationText(c.seconds), QString::fromUtf16(c.en));
        }
        test::LanguageGuard chinese(Language::Chinese);
        EXPECT_EQ(SunburstLayout::durationText(c.seconds), QString::fromUtf16(c.zh));
    }
    EXPECT_EQ(SunburstLayout::shareText(1, 3), u"33%"_s);
    EXPECT_EQ(SunburstLayout::shareText(2, 3), u"67%"_s);
    EXPECT_EQ(SunburstLayout::shareText(5, 0), u"0%"_s);
    test::LanguageGuard english(Language::English);
    EXPECT_EQ(SunburstLayout::tooltipText({u"w"_s, u"Work"_s, 7200, kGreen, true}, 10800), u"Work: 2h (66.7%)"_s);
}

class SunburstWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(300, 200); // a 200 × 200 square, 50 pixels in from the left
        chart.show();
    }

    void move(QPointF squarePos)
    {
        const QPointF pos = squarePos + QPointF(50, 0);
        QMouseEvent event(QEvent::MouseMove, pos, chart.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&chart, &event);
    }

    test::FakeClock clock{test::localTime(2026, 3, 2, 9, 0)};
    InteractiveSunburst chart{clock,
                              {group(u"A"_s, 100, {item(u"x"_s, 1)}), group(u"B"_s, 100, {}, kBlue)},
                              u"Nothing yet"_s,
                              [](int n) { return QString::number(n) + u" types"_s; }};
};

TEST_F(SunburstWidget, PointerHoverFollowsTheCentredSquareAndLeavingClears)
{
    EXPECT_EQ(chart.chartRect(), QRectF(50, 0, 200, 200));
    move(at(0, 93));
    ASSERT_TRUE(chart.hoverInfo());
    EXPECT_EQ(chart.hoverInfo()->id, u"A"_s);
    move(at(kPi, 93));
    EXPECT_EQ(chart.hoverInfo()->id, u"B"_s);
    move(at(0, 0));
    EXPECT_FALSE(chart.hoverInfo());
    move(at(0, 77));
    EXPECT_EQ(chart.hoverInfo()->id, u"x"_s);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&chart, &leave);
    EXPECT_FALSE(chart.hoverInfo());
}

TEST_F(SunburstWidget, TapShowsDetailsForTwoSecondsAfterRelease)
{
    const QPoint tap = (at(kPi, 93) + QPointF(50, 0)).toPoint();
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, tap);
    EXPECT_EQ(chart.hoverInfo()->id, u"B"_s);
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, tap);
    clock.advance(1999);
    EXPECT_TRUE(chart.hoverInfo());
    clock.advance(1);
    EXPECT_FALSE(chart.hoverInfo());
    EXPECT_FALSE(chart.grab().isNull());
}

// The insights cards of the smallest window leave the chart about 125 pixels: the total and the subtitle are
// still shown whole, in both languages, each within the ring's hole; a large chart keeps the usual sizes.
TEST(SunburstCentre, TheTotalAndSubtitleFitTheHoleOfASmallChart)
{
    test::FakeClock clock{test::localTime(2026, 3, 2, 9, 0)};
    QList<CategoryBreakdown> seven;
    for (int i = 0; i < 7; ++i)
        seven.append(group(QString::number(i), i == 0 ? 7 * 3600 + 58 * 60 - 6 * 60 : 60));
    for (const Language language : {Language::English, Language::Chinese}) {
        test::LanguageGuard guard(language);
        const bool zh = language == Language::Chinese;
        InteractiveSunburst chart(clock, seven, u"none"_s, [zh](int n) {
            return zh ? QString::number(n) + u" 类"_s : QString::number(n) + u" categories"_s;
        });
        for (const int side : {125, 280}) {
            chart.resize(side, side);
            const QList<InteractiveSunburst::CentreLine> lines = chart.centreLines();
            ASSERT_EQ(lines.size(), 2);
            EXPECT_EQ(lines[0].text, zh ? u"7时 58分"_s : u"7h 58m"_s) << side;
            EXPECT_EQ(lines[1].text, zh ? u"7 类"_s : u"7 categories"_s) << side;
            for (const InteractiveSunburst::CentreLine& line : lines)
                EXPECT_LE(QFontMetricsF(line.font).horizontalAdvance(line.text), chart.centreTextWidth()) << side;
            if (side == 280) {
                EXPECT_EQ(lines[0].font.pixelSize(), 14);
                EXPECT_EQ(lines[1].font.pixelSize(), 10);
            }
        }
    }
}

TEST_F(SunburstWidget, EmptyDataShowsTheEmptyText)
{
    chart.setCategories({group(u"A"_s, 0)});
    move(at(0, 93));
    EXPECT_FALSE(chart.hoverInfo());
    EXPECT_FALSE(chart.grab().isNull());
}

} // namespace
} // namespace orvane
