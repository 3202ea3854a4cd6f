#include "ui/pages/settings/data/elided_label.h"

#include <QPainter>

namespace orvane {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(text);
}

void ElidedLabel::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    if (m_tooltip)
        setToolTip(text.toHtmlEscaped());
    updateGeometry();
    update();
}

void ElidedLabel::setWholeTextTooltip(bool on)
{
    m_tooltip = on;
    setToolTip(on ? m_text.toHtmlEscaped() : QString());
}

QString ElidedLabel::shownText() const
{
    QString single = m_text;
    single.replace(u'\n', u' ');
    return fontMetrics().elidedText(single, Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text) + 2, fontMetrics().height() + 2};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height() + 2};
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), Qt::AlignVCenter | Qt::AlignLeft, shownText());
}

} // namespace orvane
