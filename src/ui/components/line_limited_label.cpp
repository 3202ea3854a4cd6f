#include "ui/components/line_limited_label.h"

#include "ui/components/text_lines.h"

#include <QEvent>

namespace orvane {

LineLimitedLabel::LineLimitedLabel(int maxLines, QWidget* parent) : QLabel(parent), m_maxLines(maxLines)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void LineLimitedLabel::setText(const QString& text)
{
    m_text = text;
    layOut();
}

void LineLimitedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    layOut();
}

void LineLimitedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layOut();
}

void LineLimitedLabel::layOut()
{
    const int width = contentsRect().width();
    const std::optional<TextLines> lines = TextLines::layout(m_text, font(), width, m_maxLines);
    const QString shown = lines ? lines->lines.join(u'\n') : m_text;
    if (shown != text())
        QLabel::setText(shown);
}

} // namespace orvane
