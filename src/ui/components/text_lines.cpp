#include "ui/components/text_lines.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace orvane {
namespace {

// Shortens `text` until it and `ellipsis` fit `width`.
QString elide(QString text, const QString& ellipsis, const QFontMetricsF& metrics, double width)
{
    text = text.trimmed();
    while (!text.isEmpty() && metrics.horizontalAdvance(text + ellipsis) > width)
        text.chop(1);
    return text + ellipsis;
}

} // namespace

std::optional<TextLines> TextLines::layout(const QString& text, const QFont& font, double width, int maxLines,
                                           double maxHeight, const QString& ellipsis)
{
    if (width <= 0 || maxLines < 1)
        return std::nullopt;
    const QFontMetricsF metrics(font);
    TextLines result;
    const QStringList paragraphs = text.split(u'\n');
    for (qsizetype p = 0; p < paragraphs.size() && result.lines.size() < maxLines; ++p) {
        const QString& paragraph = paragraphs[p];
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (result.lines.size() + 1 == maxLines) {
                // The last allowed line: whatever is left of the text ends with the ellipsis.
                const bool more = line.textStart() + line.textLength() < paragraph.size() || p + 1 < paragraphs.size();
                const QString rest = paragraph.mid(line.textStart());
                result.lines << (more ? elide(rest, ellipsis, metrics, width) : rest.trimmed());
                break;
            }
            result.lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    for (const QString& line : std::as_const(result.lines))
        result.width = std::max(result.width, std::min(width, metrics.horizontalAdvance(line)));
    result.height = static_cast<double>(result.lines.size()) * metrics.height();
    if (result.height > maxHeight)
        return std::nullopt;
    return result;
}

} // namespace orvane
