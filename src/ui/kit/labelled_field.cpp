#include "ui/kit/labelled_field.h"

#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

LabelledField labelledField(const QString& label, const QString& hint, int maxLength, bool counter, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = new QLabel(label, box);
    setTextStyle(*caption, TextStyle::Caption);
    setTone(*caption, ColorRole::TextMuted);
    auto* edit = new QLineEdit(box);
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(label);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setMinimumHeight(40);
    edit->setProperty("fieldStyle", u"outlined"_s);
    layout->addWidget(caption);
    layout->addWidget(edit);
    if (counter) {
        auto* count = new QLabel(box);
        count->setAlignment(Qt::AlignRight);
        setTextStyle(*count, TextStyle::Small);
        setTone(*count, ColorRole::TextMuted);
        const auto update = [count, edit, maxLength] {
            count->setText(QString::number(edit->text().size()) + u"/"_s + QString::number(maxLength));
        };
        QObject::connect(edit, &QLineEdit::textChanged, count, update);
        update();
        layout->addWidget(count);
    }
    return {box, edit};
}

QPlainTextEdit* formTextArea(const QString& label, int lines, QWidget* parent, int maxLines)
{
    auto* area = new QPlainTextEdit(parent);
    area->setTabChangesFocus(true);
    area->setAccessibleName(label);
    area->setProperty("fieldStyle", u"outlined"_s);
    const int lineHeight = area->fontMetrics().lineSpacing();
    area->setMinimumHeight(lines * lineHeight + 16);
    area->setMaximumHeight(std::max(lines, maxLines) * lineHeight + 16);
    return area;
}

} // namespace orvane
