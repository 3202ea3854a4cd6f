#include "ui/pages/insights/trend_chart.h"

#include "ui/pages/insights/insights_texts.h"
#include "ui/pages/insights/insights_widgets.h"
#include "ui/style/app_style.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace orvane {
namespace {

using namespace insightstext;

QColor chartGreyOf(const QWidget& w)
{
    return AppStyle::colors(w).onSurfaceVariant;
}

} // namespace

TrendChart::TrendChart(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(80);
    setAccessibleName(t(kActivityTrend));
}

void TrendChart::setBars(QList<DailyBarData> bars, TrendKind kind)
{
    m_bars = std::move(bars);
    m_kind = kind;
    update();
}

void TrendChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setAccessibleName(t(kActivityTrend));
}

bool TrendChart::isEmptyTrend() const
{
    return std::all_of(m_bars.begin(), m_bars.end(), [](const DailyBarData& b) { return b.seconds == 0; });
}

QString TrendChart::barLabel(TrendKind kind, qsizetype count, qsizetype index, const QDateTime& date)
{
    const QLocale locale = activeLocale();
    switch (kind) {
    case TrendKind::Hours:
        return index % 6 == 0 ? QString::number(date.time().hour()) + u'h' : QString();
    case TrendKind::Days:
        if (count <= 7)
            return locale.toString(date, u"ddd"_s);
        return index % 5 == 0 ? QString::number(date.date().day()) : QString();
    case TrendKind::Months:
        return index % 2 == 0 ? locale.toString(date, u"MMM"_s) : QString();
    }
    return {};
}

QRectF TrendChart::barRect(qsizetype index) const
{
    const qsizetype n = m_bars.size();
    const double axis = 32;
    const double chartHeight = height() - 16;
    const double slot = (width() - axis - (n - 1) * 2.0) / n;
    const double barWidth = std::clamp(slot, 2.0, 40.0);
    qint64 max = 1;
    for (const DailyBarData& bar : m_bars)
        max = std::max(max, bar.seconds);
    const double share = std::clamp(double(m_bars[index].seconds) / double(max), 0.01, 1.0);
    const double h = (chartHeight - 12) * 0.85 * share;
    const double x = axis + index * (slot + 2) + (slot - barWidth) / 2;
    return {x, chartHeight - h, barWidth, h};
}

void TrendChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey = chartGreyOf(*this);
    if (m_bars.isEmpty() || isEmptyTrend()) {
        p.setPen(grey);
        p.drawText(rect(), Qt::AlignCenter, t(kNoActivityTrend));
        return;
    }
    qint64 max = 1;
    for (const DailyBarData& bar : m_bars)
        max = std::max(max, bar.seconds);
    const double chartHeight = height() - 16;
    const QFont mono = textStyleFont(QFont(u"monospace"_s), TextStyle::Micro);
    p.setFont(mono);
    p.setPen(grey);
    const double shares[] = {1.0, 0.75, 0.5, 0.25, 0.0};
    for (int i = 0; i < 5; ++i) {
        const double y = (chartHeight - 12) * 0.15 + (chartHeight - (chartHeight - 12) * 0.15) * i / 4.0;
        // Whole hours; below an hour of peak every label would read 0h, so minutes there.
        const qint64 value = qint64(max * shares[i]);
        const QString label = max >= 3600 ? QString::number(value / 3600) + u'h' : QString::number(value / 60) + u'm';
        p.drawText(QRectF(0, y - 6, 28, 12), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    QFont small = textStyleFont(font(), TextStyle::Micro);
    for (qsizetype i = 0; i < m_bars.size(); ++i) {
        const QRectF bar = barRect(i);
        const double radius = bar.width() > 8 ? 4 : 1;
        QPainterPath path;
        path.addRoundedRect(bar.adjusted(0, 0, 0, radius), radius, radius);
        p.save();
        p.setClipRect(QRectF(bar.left(), bar.top(), bar.width(), bar.height()));
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(themeColor(ColorRole::Accent), 0.8));
        p.drawPath(path);
        p.restore();
        const QString label = barLabel(m_kind, m_bars.size(), i, m_bars[i].date);
        if (!label.isEmpty()) {
            p.setFont(small);
            p.setPen(grey);
            p.drawText(QRectF(bar.center().x() - 20, chartHeight + 2, 40, 12), Qt::AlignCenter, label);
        }
    }
}

bool TrendChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (qsizetype i = 0; i < m_bars.size() && !isEmptyTrend(); ++i) {
            const QRectF bar = barRect(i);
            if (help->pos().x() >= bar.left() && help->pos().x() <= bar.right()) {
                QToolTip::showText(help->globalPos(), m_bars[i].date.toString(u"MM-dd HH:mm"_s) + u" - "_s
                                                          + insightsui::formatHourMinute(m_bars[i].seconds), this);
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace orvane
