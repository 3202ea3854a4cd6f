#include "ui/kit/centred_message.h"

#include "ui/style/themed_style_sheet.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace orvane {

QLabel* centredMessage(const QString& text, ColorRole color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    setThemedStyleSheet(*label, u"color: $(%1);"_s.arg(colorRoleName(color)));
    return label;
}

} // namespace orvane
