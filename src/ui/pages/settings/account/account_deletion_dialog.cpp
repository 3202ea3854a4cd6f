#include "ui/pages/settings/account/account_deletion_dialog.h"

#include "core/spawn.h"
#include "ui/kit/announced_message.h"
#include "ui/kit/plain_label.h"
#include "ui/pages/settings/account/list_row.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/overlay.h"
#include "ui/pages/settings/account/account_texts.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/user_error_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

QPushButton* button(const Bi& text, const QString& name, const QString& style, QWidget* parent)
{
    auto* pushButton = new QPushButton(t(text), parent);
    pushButton->setObjectName(name);
    pushButton->setAccessibleName(pushButton->text());
    pushButton->setProperty("buttonStyle", style);
    return pushButton;
}

QHBoxLayout* actionRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* widget : buttons)
        row->addWidget(widget);
    return row;
}

QWidget* deleteItem(const Bi& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(8);
    auto* icon = new QLabel(row);
    icon->setPixmap(renderIconPath("M7 11v2h10v-2H7zm5-9C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 "
                                   "18c-4.41 0-8-3.59-8-8s3.59-8 8-8 8 3.59 8 8-3.59 8-8 8z",
                                   themeColor(ColorRole::Danger), 16, row->devicePixelRatioF()));
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(plainLabel(t(text), row, {.wrap = true}), 1);
    return row;
}

} // namespace

AccountDeletionDialog::AccountDeletionDialog(Deleter deleter, QWidget* parent)
    : QWidget(parent), m_deleter(std::move(deleter)), m_title(new QLabel(this))
{
    setMinimumWidth(360);
    setTextStyle(*m_title, TextStyle::Title);
    Overlay::nameByTitle(*m_title);
    m_title->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setObjectName(u"warningIcon"_s);
    icon->setPixmap(renderIcon(IconName::WarningRounded, themeColor(ColorRole::Danger), 48, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignHCenter);
    layout->addWidget(icon);
    layout->addWidget(m_title);
    // One step is shown at a time; hidden ones take no room, so the card fits the step shown.
    m_steps = {buildWarningStep(), buildConfirmStep(), buildLoadingStep()};
    for (QWidget* step : m_steps)
        layout->addWidget(step);
    setStep(Warning);
}

QWidget* AccountDeletionDialog::buildWarningStep()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel* intro = plainLabel(t(text::account::kDeleteIntro), page, {.wrap = true});
    QFont bold = intro->font();
    bold.setWeight(QFont::DemiBold);
    intro->setFont(bold);
    layout->addWidget(intro);
    layout->addSpacing(12);
    for (const Bi& item : {text::account::kDeleteUsage, text::account::kDeleteTasks, text::account::kDeleteSettings,
                           text::account::kDeleteSynced})
        layout->addWidget(deleteItem(item, page));
    layout->addSpacing(16);
    QLabel* irreversible = plainLabel(t(text::account::kIrreversible), page, {.wrap = true});
    irreversible->setFont(bold);
    setTone(*irreversible, ColorRole::Danger);
    layout->addWidget(irreversible);
    layout->addSpacing(16);
    QPushButton* cancel = button(text::account::kCancel, u"cancel"_s, u"text"_s, page);
    QPushButton* next = button(text::account::kNext, u"next"_s, u"text"_s, page);
    setTone(*next, ColorRole::Danger);
    layout->addLayout(actionRow({cancel, next}));
    connect(cancel, &QPushButton::clicked, this, [this] { Overlay::containing(this)->finish(false); });
    connect(next, &QPushButton::clicked, this, [this] { setStep(Confirmation); });
    return page;
}

QWidget* AccountDeletionDialog::buildConfirmStep()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(plainLabel(t(text::account::kTypeDelete), page, {.wrap = true}));
    layout->addSpacing(16);
    m_field = new QLineEdit(page);
    m_field->setObjectName(u"confirmField"_s);
    m_field->setPlaceholderText(text::account::kDeleteWord);
    m_field->setAccessibleName(t(text::account::kTypeDelete));
    layout->addWidget(m_field);
    m_errorLabel = plainLabel(QString(), page, {.wrap = true});
    m_errorLabel->setObjectName(u"errorText"_s);
    announceMessage(*m_errorLabel);
    setTextStyle(*m_errorLabel, TextStyle::Caption);
    setTone(*m_errorLabel, ColorRole::Danger);
    layout->addSpacing(4);
    layout->addWidget(m_errorLabel);
    layout->addSpacing(16);
    QPushButton* back = button(text::account::kBack, u"back"_s, u"text"_s, page);
    m_confirm = button(text::account::kConfirmDeletion, u"confirm"_s, u"filled"_s, page);
    setDestructiveStyle(m_confirm);
    layout->addLayout(actionRow({back, m_confirm}));
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        m_error.clear();
        renderConfirm();
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (m_confirm->isEnabled())
            m_confirm->click();
    });
    connect(back, &QPushButton::clicked, this, [this] {
        m_field->clear();
        m_error.clear();
        setStep(Warning);
    });
    connect(m_confirm, &QPushButton::clicked, this, [this] { spawn(executeDeletion(), u"accountDeletion"_s); });
    return page;
}

QWidget* AccountDeletionDialog::buildLoadingStep()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 16, 0, 16);
    auto* spinner = new BusySpinner(32, page);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    QLabel* deleting = plainLabel(t(text::account::kDeletingAccount), page, {.wrap = true});
    deleting->setAlignment(Qt::AlignHCenter);
    layout->addWidget(deleting);
    return page;
}

void AccountDeletionDialog::setStep(int step)
{
    m_step = step;
    for (int i = 0; i < m_steps.size(); ++i)
        m_steps[i]->setVisible(i == step);
    m_title->setText(step == Warning        ? t(text::account::kDeleteAccount)
                     : step == Confirmation ? t(text::account::kConfirmDeletion)
                                            : QString());
    m_title->setVisible(step != Deleting);
    findChild<QLabel*>(u"warningIcon"_s)->setVisible(step == Warning);
    renderConfirm();
    if (step == Confirmation)
        m_field->setFocus();
}

void AccountDeletionDialog::renderConfirm()
{
    m_confirm->setEnabled(m_field->text().trimmed() == text::account::kDeleteWord);
    setAnnouncedText(*m_errorLabel, m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());
}

QCoro::Task<> AccountDeletionDialog::executeDeletion()
{
    QPointer self(this);
    setStep(Deleting);
    try {
        const AccountActionUnderWay deleting(*this); // it signs out and clears the data itself
        co_await m_deleter();
    } catch (const std::exception& e) {
        if (!self)
            co_return;
        m_error = t(text::account::kDeletionFailed) + userErrorText(e);
        setStep(Confirmation);
        co_return;
    }
    if (self)
        if (Overlay* overlay = Overlay::containing(this))
            overlay->finish(true);
}

Overlay* AccountDeletionDialog::open(QWidget* context, Deleter deleter, std::function<void(bool deleted)> done)
{
    Overlay* overlay = Overlay::open(context, new AccountDeletionDialog(std::move(deleter)),
                                     {.dismissible = false, .maxWidth = 440});
    QObject::connect(overlay, &Overlay::finished, overlay,
                     [done = std::move(done)](const QVariant& value) { done(value.toBool()); });
    return overlay;
}

} // namespace orvane
