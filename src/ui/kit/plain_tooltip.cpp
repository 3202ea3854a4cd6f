#include "ui/kit/plain_tooltip.h"

#include <QTextDocument>

namespace orvane {

QString plainTooltip(const QString& text)
{
    // As rich text, a long tooltip also wraps its lines instead of running off the screen.
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace orvane
