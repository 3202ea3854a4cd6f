#include "ui/kit/centred_message.h"

#include "ui/style/typography.h"

#include <QLabel>

namespace orvane {

QLabel* centredMessage(const QString& text, ColorRole color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    setTone(*label, color);
    return label;
}

} // namespace orvane
