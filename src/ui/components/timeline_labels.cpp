#include "ui/components/timeline_labels.h"

#include "ui/components/timeline_colors.h"
#include "ui/components/timeline_content.h"
#include "ui/components/rounded_block_shape.h"
#include "ui/style/app_style.h"
#include "ui/style/theme_colors.h"
#include "ui/style/typography.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orvane {
namespace {

constexpr int kLabelIconSize = 14;
constexpr int kIconGap = 6;

QFont labelFont()
{
    QFont font = textStyleFont(QFont(), TextStyle::Small);
    font.setWeight(QFont::Bold);
    return font;
}

// The icon recoloured in grey 600, whatever colours its pixmap has.
QPixmap greyIcon(const QIcon& icon, qreal ratio)
{
    QPixmap pixmap = icon.pixmap(QSize(kLabelIconSize, kLabelIconSize), ratio);
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), TimelineColors::grey600());
    return pixmap;
}

} // namespace

TimelineLabels::TimelineLabels(const TimelineContent& content, bool vertical, QWidget* parent)
    : QWidget(parent), m_content(content)
{
    setVertical(vertical);
}

void TimelineLabels::setVertical(bool vertical)
{
    m_vertical = vertical;
    if (vertical) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedHeight(kHeaderHeight);
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setFixedWidth(kColumnWidth);
    }
    update();
}

void TimelineLabels::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppStyle::isDark(*this);
    const QColor separator = TimelineColors::withAlpha(TimelineColors::grey500(), 0.1);
    if (m_vertical)
        painter.fillRect(rect(), ThemeColors::of(dark).surface);
    else
        RoundedBlockShape::fillInBands(painter, QRectF(width() - 1, 0, 1, height()), separator);
    const QPoint contentOrigin = m_content.mapTo(window(), QPoint()) - mapTo(window(), QPoint());
    for (int i = 0; i < m_content.trackCount(); ++i) {
        const QRectF track = m_content.trackRect(i).translated(contentOrigin);
        if (m_vertical) {
            const QRectF cell(track.left(), 0, track.width(), height());
            paintLabel(painter, m_content.tracks()[i], cell, true);
            if (i > 0)
                painter.fillRect(QRectF(cell.left(), 0, 1, height()), separator);
        } else {
            const QRectF cell(0, track.top(), width() - 1, track.height());
            paintLabel(painter, m_content.tracks()[i], cell.adjusted(8, 0, -8, 0), false);
            painter.fillRect(QRectF(0, cell.bottom() - 1, width() - 1, 1), separator);
        }
    }
}

void TimelineLabels::paintLabel(QPainter& painter, const TimelineTrack& track, const QRectF& cell, bool centred) const
{
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const double textRoom = std::max(0.0, cell.width() - kLabelIconSize - kIconGap);
    const QString text = metrics.elidedText(track.label, Qt::ElideRight, textRoom);
    const double rowWidth = kLabelIconSize + kIconGap + metrics.horizontalAdvance(text);
    const double left = centred ? cell.left() + std::max(0.0, (cell.width() - rowWidth) / 2) : cell.left();
    const double middle = cell.center().y();
    const QPixmap icon = greyIcon(track.icon, devicePixelRatioF());
    if (!icon.isNull())
        painter.drawPixmap(QPointF(left, middle - kLabelIconSize / 2.0), icon);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPointF(left + kLabelIconSize + kIconGap, middle - metrics.height() / 2 + metrics.ascent()), text);
}

} // namespace orvane
