#include "ui/kit/notice_box.h"

#include "ui/style/themed_style_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace orvane {

QWidget* noticeBox(IconName icon, const QString& text, ColorRole color, QWidget* parent, bool bold)
{
    const QString role = colorRoleName(color).toString();
    auto* box = new QFrame(parent);
    box->setObjectName(u"noticeBox"_s);
    setThemedStyleSheet(*box, u"#noticeBox { background-color: $(%1/0.1); border-radius: 8px; }"_s.arg(role));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    auto* glyph = new QLabel(box);
    followTheme(*glyph, [glyph, icon, color] { glyph->setPixmap(renderIconPixmap(icon, themeColor(color), 20)); });
    layout->addWidget(glyph, 0, Qt::AlignTop);
    auto* label = new QLabel(text, box);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    setThemedStyleSheet(*label, u"color: $(%1);%2"_s.arg(role, bold ? u" font-weight: 700;"_s : QString()));
    layout->addWidget(label, 1);
    return box;
}

} // namespace orvane
