#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace orvane {

// A captioned one-line field of a dialog, optionally with a "12/100" character counter below it.
//
//     const LabelledField name = labelledField(t(text::kName), QString(), 100, true, this);
//     content()->addWidget(name.box);
struct LabelledField {
    QWidget* box;
    QLineEdit* edit;
};
LabelledField labelledField(const QString& label, const QString& hint, int maxLength, bool counter, QWidget* parent);

// A form's field of several lines for one text (a description), `lines` tall, or growing up to `maxLines`: Tab and
// Shift+Tab move on as from any field, and screen readers name it by `label`, its caption. Every such field of a
// form is made here.
//
//     m_description = formTextArea(t(text::kDescription), 3, this);
QPlainTextEdit* formTextArea(const QString& label, int lines, QWidget* parent, int maxLines = 0);

} // namespace orvane
