#include "ui/components/timeline_hover_card.h"

#include "ui/components/timeline_colors.h"
#include "ui/components/timeline_geometry.h"
#include "ui/components/text_lines.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr double kCardPadding = 10;
constexpr double kTextWidth = TimelineGeometry::kCardWidth - 2 * kCardPadding;

QFont cardFont(TextStyle style, bool mono = false)
{
    QFont font = mono ? QFont(u"monospace"_s) : QFont();
    if (mono)
        font.setStyleHint(QFont::Monospace);
    return textStyleFont(font, style);
}

} // namespace

struct TimelineHoverCard::Lines {
    struct Line {
        QString text;
        QFont font;
        QColor color;
        double spaceBefore;
    };
    std::vector<Line> lines;
    double height = 0;
};

TimelineHoverCard::TimelineHoverCard(TimeBlock block, bool dark, QWidget* window)
    : QWidget(window), m_block(std::move(block)), m_dark(dark)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    const Lines lines = layoutLines();
    resize(static_cast<int>(TimelineGeometry::kCardWidth) + 2 * kShadowMargin,
           static_cast<int>(std::ceil(lines.height + 2 * kCardPadding)) + 2 * kShadowMargin);
}

TimelineHoverCard::Lines TimelineHoverCard::layoutLines() const
{
    Lines result;
    const QColor grey = TimelineColors::grey500();
    auto add = [&](const QString& text, const QFont& font, const QColor& color, double spaceBefore) {
        result.lines.push_back({text, font, color, result.lines.empty() ? 0 : spaceBefore});
        result.height += (result.lines.size() == 1 ? 0 : spaceBefore) + QFontMetricsF(font).height();
    };
    const QFont titleFont = cardFont(TextStyle::CaptionStrong);
    add(QFontMetricsF(titleFont).elidedText(m_block.title.simplified(), Qt::ElideRight, kTextWidth), titleFont,
        TimelineColors::cardTitle(m_dark), 0);
    if (m_block.hasSubtitle()) {
        const QFont font = cardFont(TextStyle::Small);
        const auto subtitle = TextLines::layout(*m_block.subtitle, font, kTextWidth, 2);
        const QStringList lines = subtitle ? subtitle->lines : QStringList();
        for (int i = 0; i < lines.size(); ++i)
            add(lines[i], font, grey, i == 0 ? 2 : 0);
    }
    add(TimelineGeometry::formatTime(m_block.start) + u" - "_s + TimelineGeometry::formatTime(m_block.end),
        cardFont(TextStyle::Small, true), grey, 4);
    add(TimelineGeometry::durationLine(m_block), cardFont(TextStyle::Small), grey, 2);
    return result;
}

void TimelineHoverCard::placeAt(const QPointF& pointer)
{
    const QWidget* window = parentWidget();
    const QPointF box = TimelineGeometry::hoverCardPosition(pointer, window ? QSizeF(window->size()) : QSizeF());
    move(box.toPoint() - QPoint(kShadowMargin, kShadowMargin));
    raise();
    show();
}

QRect TimelineHoverCard::boxGeometry() const
{
    return geometry().adjusted(kShadowMargin, kShadowMargin, -kShadowMargin, -kShadowMargin);
}

void TimelineHoverCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kShadowMargin, kShadowMargin, -kShadowMargin, -kShadowMargin);
    // A soft shadow (black at 0.2, 2 pixels down, about 8 pixels of blur) from a few widening layers.
    for (int i = 4; i >= 1; --i) {
        QPainterPath layer;
        layer.addRoundedRect(box.translated(0, 2).adjusted(-i, -i, i, i), 8 + i, 8 + i);
        painter.fillPath(layer, withOpacity(themeColor(ColorRole::Shadow), 12 / 255.0));
    }
    QPainterPath outline;
    outline.addRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
    painter.fillPath(outline, TimelineColors::cardBackground(m_dark));
    painter.strokePath(outline, QPen(TimelineColors::cardBorder(m_dark), 0.5));

    const Lines lines = layoutLines();
    double y = box.top() + kCardPadding;
    for (const auto& line : lines.lines) {
        y += line.spaceBefore;
        const QFontMetricsF metrics(line.font);
        painter.setFont(line.font);
        painter.setPen(line.color);
        painter.drawText(QPointF(box.left() + kCardPadding, y + metrics.ascent()), line.text);
        y += metrics.height();
    }
}

} // namespace orvane
