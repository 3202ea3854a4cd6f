#include "ui/pages/settings/data/confirm_form.h"

#include "ui/kit/overlay.h"
#include "ui/pages/settings/data/data_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

QLabel* paragraph(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

ConfirmForm::ConfirmForm(const QString& title, const QString& text, const QString& note, bool destructive,
                         QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    QLabel* heading = paragraph(title, this);
    heading->setProperty("textStyle", u"dialogTitle"_s);
    layout->addWidget(heading);
    layout->addWidget(paragraph(text, this));
    if (!note.isEmpty()) {
        QLabel* extra = paragraph(note, this);
        extra->setProperty("textStyle", u"muted"_s);
        layout->addWidget(extra);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(t(text::data::kCancel), this);
    cancel->setProperty("buttonStyle", u"text"_s);
    cancel->setAccessibleName(cancel->text());
    auto* confirm = new QPushButton(t(text::data::kConfirm), this);
    confirm->setProperty("buttonStyle", u"filled"_s);
    confirm->setAccessibleName(confirm->text());
    confirm->setObjectName(u"confirm"_s);
    if (destructive)
        confirm->setStyleSheet(u"QPushButton { background-color: #DC2626; color: white; }"_s);
    cancel->setObjectName(u"cancel"_s);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { Overlay::containing(this)->finish(false); });
    connect(confirm, &QPushButton::clicked, this, [this] { Overlay::containing(this)->finish(true); });
}

} // namespace orvane
