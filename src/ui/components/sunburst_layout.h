#pragma once

#include "ui/components/breakdown_records.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <utility>

namespace orvane {

// One arc of the sunburst: a group on the outer ring or a member on the inner one. Angles are radians,
// 0 at three o'clock, growing clockwise (as the screen's y axis points down).
struct SunburstSegment {
    QString id;
    QString label;
    qint64 seconds = 0;
    QColor color;
    double startAngle = 0;
    double sweepAngle = 0;
    double innerRadius = 0;
    double outerRadius = 0;
    bool isCategory = true;
    std::optional<QString> parentLabel; // members: their group's label
};

// The arc under the pointer. Two are the same when their id and ring are: members that share an id
// (one application under two usage types) light up together.
struct HoverInfo {
    QString id;
    QString label; // a group's label, or "group > member"
    qint64 seconds = 0;
    QColor color;  // at full opacity
    bool isCategory = true;

    friend bool operator==(const HoverInfo& a, const HoverInfo& b)
    {
        return a.id == b.id && a.isCategory == b.isCategory;
    }
};

inline size_t qHash(const HoverInfo& info, size_t seed = 0)
{
    return qHashMulti(seed, info.id, info.isCategory);
}

// The sunburst chart's geometry and texts, without painting: segment layout for a square of a given side,
// the hit test, and the duration and share texts.
//
//     const auto segments = SunburstLayout::segments(categories, 300);
//     const auto hover = SunburstLayout::hitTest(segments, pointer, 300);
struct SunburstLayout final {
    SunburstLayout() = delete;

    static constexpr double kGroupGap = 0.02;
    static constexpr double kMemberGap = 0.01;
    static constexpr double kHitTolerance = 0.01;

    static qint64 total(const QList<CategoryBreakdown>& categories);
    // Groups from twelve o'clock on, each followed by its members.
    static QList<SunburstSegment> segments(const QList<CategoryBreakdown>& categories, double side);
    // `position` relative to the square's top-left corner.
    static std::optional<HoverInfo> hitTest(const QList<SunburstSegment>& segments, const QPointF& position,
                                            double side);

    // Qt's arcs start at three o'clock too but run counter-clockwise, in sixteenths of a degree.
    static std::pair<int, int> qtArc(double startAngle, double sweepAngle);

    static QString durationText(qint64 seconds);        // "1h 1m", "1h", "0m" (时/分 in Chinese)
    static QString shareText(qint64 seconds, qint64 total); // whole percent: "33%"
    static QString tooltipText(const HoverInfo& hover, qint64 total); // "Work: 2h (66.7%)"
};

} // namespace orvane
