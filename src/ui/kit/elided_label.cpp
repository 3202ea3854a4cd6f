#include "ui/kit/elided_label.h"

#include "ui/kit/plain_tooltip.h"

#include <QPainter>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// More characters than any window can show on one line; the rest is never laid out, so a label stays quick
// whatever the text's length.
constexpr qsizetype kMaxShownCharacters = 1000;

QString boundedForDisplay(const QString& text)
{
    return text.size() <= kMaxShownCharacters ? text : text.left(kMaxShownCharacters) + u'…';
}

} // namespace

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(text);
}

void ElidedLabel::setText(const QString& text)
{
    QLabel::setText(boundedForDisplay(text));
    if (m_tooltip)
        setToolTip(plainTooltip(QLabel::text()));
}

void ElidedLabel::setWholeTextTooltip(bool on)
{
    m_tooltip = on;
    setToolTip(on ? plainTooltip(text()) : QString());
}

void ElidedLabel::setColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

QString ElidedLabel::shownText() const
{
    QString singleLine = text();
    singleLine.replace(u'\n', u' ');
    return fontMetrics().elidedText(singleLine, Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(u"…"_s) * 2, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

} // namespace orvane
