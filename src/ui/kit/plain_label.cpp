#include "ui/kit/plain_label.h"

#include "ui/style/themed_style_sheet.h"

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
    if (look.pixelSize > 0 || look.weight != QFont::Normal || look.italic) {
        QFont font = label.font();
        if (look.pixelSize > 0)
            font.setPixelSize(look.pixelSize);
        font.setWeight(look.weight);
        font.setItalic(look.italic);
        label.setFont(font);
    }
    // A style sheet, so that no inherited sheet or palette of a parent button recolours it.
    if (look.role)
        setThemedStyleSheet(label,
                            u"color: $(%1); background: transparent; border: none;"_s.arg(colorRoleName(*look.role)));
    else if (look.color.isValid())
        label.setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(cssRgba(look.color)));
}

} // namespace orvane
