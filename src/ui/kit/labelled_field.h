#pragma once

#include <QString>

class QLineEdit;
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

} // namespace orvane
