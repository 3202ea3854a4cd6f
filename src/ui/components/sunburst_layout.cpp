#include "ui/components/sunburst_layout.h"

#include "ui/style/theme_roles.h"
#include "ui/text/bi.h"

#include <QtMath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr Bi kHourUnit{u"h", u"时"};
constexpr Bi kMinuteUnit{u"m", u"分"};
constexpr double kTwoPi = 2 * M_PI;

double normalized(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0 ? angle + kTwoPi : angle;
}

double share(qint64 seconds, qint64 total)
{
    return total == 0 ? 0.0 : static_cast<double>(seconds) / static_cast<double>(total) * 100.0;
}

} // namespace

qint64 SunburstLayout::total(const QList<CategoryBreakdown>& categories)
{
    qint64 sum = 0;
    for (const CategoryBreakdown& category : categories)
        sum += category.totalSeconds;
    return sum;
}

QList<SunburstSegment> SunburstLayout::segments(const QList<CategoryBreakdown>& categories, double side)
{
    QList<SunburstSegment> result;
    const qint64 sum = total(categories);
    if (categories.isEmpty() || sum == 0)
        return result;
    const double radius = side / 2;
    const auto n = categories.size();
    const double groupGap = n >= 2 ? kGroupGap : 0;
    const double groupRoom = kTwoPi - static_cast<double>(n) * groupGap;
    double start = -M_PI / 2;
    for (const CategoryBreakdown& category : categories) {
        const double sweep = static_cast<double>(category.totalSeconds) / static_cast<double>(sum) * groupRoom;
        result.append({category.id, category.label, category.totalSeconds, category.color, start, sweep,
                       radius - 14, radius, true, std::nullopt});
        qint64 memberSum = 0;
        for (const ItemBreakdown& item : category.items)
            memberSum += item.totalSeconds;
        if (!category.items.isEmpty() && memberSum > 0) {
            const auto k = category.items.size();
            const double memberGap = k >= 2 ? kMemberGap : 0;
            const double available = sweep - static_cast<double>(k) * memberGap;
            double memberStart = start;
            for (const ItemBreakdown& item : category.items) {
                const double memberSweep =
                    static_cast<double>(item.totalSeconds) / static_cast<double>(memberSum) * available;
                result.append({item.id, item.name, item.totalSeconds, withOpacity(category.color, 0.6), memberStart,
                               memberSweep, radius - 28, radius - 18, false, category.label});
                memberStart += memberSweep + memberGap;
            }
        }
        start += sweep + groupGap;
    }
    return result;
}

std::optional<HoverInfo> SunburstLayout::hitTest(const QList<SunburstSegment>& segments, const QPointF& position,
                                                 double side)
{
    const double dx = position.x() - side / 2;
    const double dy = position.y() - side / 2;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double angle = normalized(std::atan2(dy, dx));
    for (const SunburstSegment& segment : segments) {
        if (distance < segment.innerRadius - kHitTolerance || distance > segment.outerRadius + kHitTolerance)
            continue;
        const double from = normalized(segment.startAngle);
        const double to = from + segment.sweepAngle;
        const bool hit = to + kHitTolerance > kTwoPi // the arc crosses three o'clock
                             ? angle >= from - kHitTolerance || angle <= to - kTwoPi + kHitTolerance
                             : angle >= from - kHitTolerance && angle <= to + kHitTolerance;
        if (!hit)
            continue;
        if (segment.isCategory)
            return HoverInfo{segment.id, segment.label, segment.seconds, segment.color, true};
        return HoverInfo{segment.id, segment.parentLabel.value_or(QString()) + u" > "_s + segment.label,
                         segment.seconds, withOpacity(segment.color, 1.0), false};
    }
    return std::nullopt;
}

std::pair<int, int> SunburstLayout::qtArc(double startAngle, double sweepAngle)
{
    return {static_cast<int>(std::lround(-qRadiansToDegrees(startAngle) * 16)),
            static_cast<int>(std::lround(-qRadiansToDegrees(sweepAngle) * 16))};
}

QString SunburstLayout::durationText(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    if (hours > 0 && minutes == 0)
        return QString::number(hours) + t(kHourUnit);
    if (hours > 0)
        return QString::number(hours) + t(kHourUnit) + u' ' + QString::number(minutes) + t(kMinuteUnit);
    return QString::number(minutes) + t(kMinuteUnit);
}

QString SunburstLayout::shareText(qint64 seconds, qint64 total)
{
    return QString::number(share(seconds, total), 'f', 0) + u'%';
}

QString SunburstLayout::tooltipText(const HoverInfo& hover, qint64 total)
{
    return hover.label + u": "_s + durationText(hover.seconds) + u" ("_s +
           QString::number(share(hover.seconds, total), 'f', 1) + u"%)"_s;
}

} // namespace orvane
