#include "ui/kit/divider.h"

#include <QFrame>

namespace orvane {

using namespace Qt::StringLiterals;

QFrame* themeDivider(QWidget* parent, int indent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(u"verticalDivider"_s); // the style sheet's rule for dividers gives the colour
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    if (indent > 0)
        line->setStyleSheet(u"margin-left: %1px;"_s.arg(indent));
    return line;
}

} // namespace orvane
