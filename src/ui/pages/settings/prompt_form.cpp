#include "ui/pages/settings/prompt_form.h"

#include "ui/pages/settings/account/list_row.h"
#include "ui/kit/overlay.h"
#include "ui/kit/kit_texts.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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

PromptForm::PromptForm(const Options& options, QWidget* parent) : QWidget(parent)
{
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    if (options.warning) {
        auto* icon = new QLabel(this);
        icon->setPixmap(renderIcon(IconName::Warning, themeColor(ColorRole::Danger), 24, devicePixelRatioF()));
        heading->addWidget(icon);
    }
    QLabel* title = paragraph(options.title, this);
    setTextStyle(*title, TextStyle::Title);
    Overlay::nameByTitle(*title);
    heading->addWidget(title, 1);
    layout->addLayout(heading);
    if (!options.text.isEmpty())
        layout->addWidget(paragraph(options.text, this));
    if (!options.note.isEmpty()) {
        QLabel* note = paragraph(options.note, this);
        setMutedText(note);
        setTextStyle(*note, TextStyle::Caption);
        layout->addWidget(note);
    }
    if (options.field) {
        m_mustEqual = options.field->mustEqual;
        if (!options.field->label.isEmpty())
            layout->addWidget(paragraph(options.field->label, this));
        m_field = new QLineEdit(options.field->initial, this);
        m_field->setObjectName(u"field"_s);
        m_field->setPlaceholderText(options.field->hint);
        m_field->setAccessibleName(options.field->label.isEmpty() ? options.field->hint : options.field->label);
        layout->addWidget(m_field);
    }
    auto* cancel = new QPushButton(t(text::kCancel), this);
    cancel->setObjectName(u"cancel"_s);
    cancel->setProperty("buttonStyle", u"text"_s);
    cancel->setAccessibleName(cancel->text());
    auto* confirmButton = new QPushButton(options.confirmLabel.isEmpty() ? t(text::kConfirm)
                                                                         : options.confirmLabel,
                                          this);
    confirmButton->setObjectName(u"confirm"_s);
    confirmButton->setProperty("buttonStyle", u"filled"_s);
    confirmButton->setAccessibleName(confirmButton->text());
    if (options.destructive)
        setDestructiveStyle(confirmButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(confirmButton);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { Overlay::containing(this)->finish(); });
    connect(confirmButton, &QPushButton::clicked, this, &PromptForm::confirm);
    if (m_field)
        connect(m_field, &QLineEdit::returnPressed, this, &PromptForm::confirm);
}

void PromptForm::confirm()
{
    Overlay* overlay = Overlay::containing(this);
    if (!overlay)
        return;
    if (!m_field) {
        overlay->finish(true);
        return;
    }
    const QString text = m_field->text().trimmed();
    if (m_mustEqual && text != *m_mustEqual)
        return;
    overlay->finish(text);
}

} // namespace orvane
