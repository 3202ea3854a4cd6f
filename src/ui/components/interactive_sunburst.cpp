#include "ui/components/interactive_sunburst.h"

#include "core/clock.h"
#include "ui/components/text_lines.h"
#include "ui/kit/centred_message.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr Bi kChartName{u"Time breakdown chart", u"时间分布图"};
constexpr auto kTapHold = std::chrono::seconds(2);

QFont chartFont(TextStyle style, bool bold = false)
{
    QFont font = textStyleFont(QFont(), style);
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

} // namespace

InteractiveSunburst::InteractiveSunburst(const Clock& clock, QList<CategoryBreakdown> categories, QString emptyText,
                                         SubtitleBuilder subtitleBuilder, QWidget* parent)
    : QWidget(parent), m_categories(std::move(categories)), m_empty(centredMessage(emptyText, ColorRole::TextMuted, this)),
      m_subtitleBuilder(std::move(subtitleBuilder)), m_tapClear(clock.createTimer())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_empty);
    showEmptyState();
    setMouseTracking(true);
    setAccessibleName(t(kChartName));
    m_tapClear->setSingleShot(true);
    m_tapClear->setCallback([this] { setHover(std::nullopt); });
}

InteractiveSunburst::~InteractiveSunburst()
{
    m_tapClear->stop();
}

void InteractiveSunburst::setCategories(QList<CategoryBreakdown> categories)
{
    const bool same = categories.isSharedWith(m_categories);
    m_categories = std::move(categories);
    if (!same) {
        showEmptyState();
        update();
    }
}

bool InteractiveSunburst::isEmpty() const
{
    return m_categories.isEmpty() || SunburstLayout::total(m_categories) == 0;
}

void InteractiveSunburst::showEmptyState()
{
    m_empty->setVisible(isEmpty());
}

QRectF InteractiveSunburst::chartRect() const
{
    const double side = std::min(width(), height());
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

void InteractiveSunburst::hoverAt(const QPointF& widgetPos)
{
    const QRectF square = chartRect();
    const auto segments = SunburstLayout::segments(m_categories, square.width());
    setHover(SunburstLayout::hitTest(segments, widgetPos - square.topLeft(), square.width()));
}

void InteractiveSunburst::setHover(std::optional<HoverInfo> hover)
{
    if (hover == m_hover)
        return;
    m_hover = std::move(hover);
    setAccessibleDescription(m_hover ? SunburstLayout::tooltipText(*m_hover, SunburstLayout::total(m_categories))
                                     : QString());
    update();
}

void InteractiveSunburst::mouseMoveEvent(QMouseEvent* event)
{
    hoverAt(event->position());
    QWidget::mouseMoveEvent(event);
}

void InteractiveSunburst::mousePressEvent(QMouseEvent* event)
{
    m_tapClear->stop();
    hoverAt(event->position());
    QWidget::mousePressEvent(event);
}

void InteractiveSunburst::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap's details stay for a moment, whatever the pointer does meanwhile.
    m_tapClear->start(kTapHold);
    QWidget::mouseReleaseEvent(event);
}

void InteractiveSunburst::leaveEvent(QEvent* event)
{
    setHover(std::nullopt);
    QWidget::leaveEvent(event);
}

void InteractiveSunburst::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEmpty())
        return; // the empty text says so
    const qint64 total = SunburstLayout::total(m_categories);
    const QRectF square = chartRect();
    const QPointF centre = square.center();
    for (const SunburstSegment& segment : SunburstLayout::segments(m_categories, square.width())) {
        if (segment.sweepAngle <= 0)
            continue;
        const bool highlighted = m_hover && m_hover->id == segment.id && m_hover->isCategory == segment.isCategory;
        QColor color = segment.color;
        if (highlighted)
            color.setAlphaF(1.0f);
        QPen pen(color, segment.outerRadius - segment.innerRadius + (highlighted ? 4 : 0));
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double radius = (segment.innerRadius + segment.outerRadius) / 2;
        const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        const auto [start, span] = SunburstLayout::qtArc(segment.startAngle, segment.sweepAngle);
        painter.drawArc(circle, start, span);
    }
    paintCentre(painter, square);
    if (m_hover)
        paintTooltip(painter, square, total);
}

double InteractiveSunburst::centreTextWidth() const
{
    const double holeRadius = chartRect().width() / 2 - 28; // inside the inner ring
    return std::max(0.0, holeRadius * 2 * 0.9);
}

QList<InteractiveSunburst::CentreLine> InteractiveSunburst::centreLines() const
{
    const qint64 total = SunburstLayout::total(m_categories);
    const double width = centreTextWidth();
    QList<CentreLine> lines;
    // On a small chart a line that does not fit at its size is made smaller, down to a floor, before it is cut.
    const auto add = [&lines, width](const QString& text, QFont font, const QColor& color) {
        constexpr int kSmallestPixels = 7;
        while (font.pixelSize() > kSmallestPixels && QFontMetricsF(font).horizontalAdvance(text) > width)
            font.setPixelSize(font.pixelSize() - 1);
        lines.append({QFontMetricsF(font).elidedText(text, Qt::ElideRight, width), font, color});
    };
    const QColor hint = themeColor(ColorRole::Neutral500);
    if (m_hover) {
        const QFont labelFont = chartFont(TextStyle::Small, true);
        if (const auto label = TextLines::layout(m_hover->label, labelFont, width, 2)) {
            for (const QString& text : label->lines)
                lines.append({text, labelFont, m_hover->color});
        }
        add(SunburstLayout::shareText(m_hover->seconds, total), chartFont(TextStyle::Micro), hint);
        add(SunburstLayout::durationText(m_hover->seconds), chartFont(TextStyle::Micro), hint);
    } else {
        add(SunburstLayout::durationText(total), chartFont(TextStyle::Strong), palette().color(QPalette::WindowText));
        const QString subtitle = m_subtitleBuilder ? m_subtitleBuilder(static_cast<int>(m_categories.size())) : QString();
        add(subtitle, chartFont(TextStyle::Micro), hint);
    }
    return lines;
}

void InteractiveSunburst::paintCentre(QPainter& painter, const QRectF& square) const
{
    const QList<CentreLine> lines = centreLines();
    double height = 0;
    for (const CentreLine& line : lines)
        height += QFontMetricsF(line.font).height();
    double y = square.center().y() - height / 2;
    for (const CentreLine& line : lines) {
        const QFontMetricsF metrics(line.font);
        painter.setFont(line.font);
        painter.setPen(line.color);
        painter.drawText(QPointF(square.center().x() - metrics.horizontalAdvance(line.text) / 2, y + metrics.ascent()),
                         line.text);
        y += metrics.height();
    }
}

void InteractiveSunburst::paintTooltip(QPainter& painter, const QRectF& square, qint64 total) const
{
    const QFont font = chartFont(TextStyle::Small);
    const QFontMetricsF metrics(font);
    const QString text = metrics.elidedText(SunburstLayout::tooltipText(*m_hover, total), Qt::ElideRight,
                                            std::max(0.0, square.width() - 16));
    const QSizeF box(metrics.horizontalAdvance(text) + 16, metrics.height() + 8);
    const QRectF rect(square.center().x() - box.width() / 2, square.top() + 8, box.width(), box.height());
    QPainterPath path;
    path.addRoundedRect(rect, 4, 4);
    painter.fillPath(path, themeColor(ColorRole::Tooltip));
    painter.setFont(font);
    painter.setPen(themeColor(ColorRole::OnAccent));
    painter.drawText(rect, Qt::AlignCenter, text);
}

} // namespace orvane
