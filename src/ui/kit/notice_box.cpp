#include "ui/kit/notice_box.h"

#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace orvane {

QWidget* noticeBox(IconName icon, const QString& text, ColorRole color, QWidget* parent, bool bold)
{
    auto* box = new QFrame(parent);
    box->setObjectName(u"noticeBox"_s);
    setTint(*box, color);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    auto* glyph = new QLabel(box);
    followTheme(*glyph, [glyph, icon, color] { glyph->setPixmap(renderIconPixmap(icon, themeColor(color), 20)); });
    layout->addWidget(glyph, 0, Qt::AlignTop);
    auto* label = new QLabel(text, box);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    setTone(*label, color);
    if (bold)
        setTextStyle(*label, TextStyle::Strong);
    layout->addWidget(label, 1);
    return box;
}

} // namespace orvane
