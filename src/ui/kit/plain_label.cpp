#include "ui/kit/plain_label.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace orvane {

QLabel* plainLabel(const QString& text, QWidget* parent, const LabelLook& look)
{
    auto* label = new QLabel(text, parent);
    styleLabel(*label, look);
    return label;
}

void styleLabel(QLabel& label, const LabelLook& look)
{
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(look.wrap);
    if (!look.objectName.isEmpty())
        label.setObjectName(look.objectName);
    if (look.style)
        setTextStyle(label, *look.style);
    if (look.italic) {
        QFont font = label.font();
        font.setItalic(true);
        label.setFont(font);
    }
    if (look.role) {
        setTone(label, *look.role);
    } else if (look.color.isValid()) {
        setTextColor(label, look.color);
    }
}

} // namespace orvane
