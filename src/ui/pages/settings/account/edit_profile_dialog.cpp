#include "ui/pages/settings/account/edit_profile_dialog.h"

#include "core/spawn.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/overlay.h"
#include "ui/kit/profile_identity.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/window_block.h"
#include "ui/kit/working_control.h"
#include "ui/pages/settings/account/account_state.h"
#include "ui/pages/settings/account/account_texts.h"
#include "ui/pages/settings/account/avatar_view.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"
#include "ui/text/user_error_text.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// The dialog belongs to the window, which stays enabled while it blocks what the window holds.
std::optional<QString> pickWithSystemDialog(QWidget* context)
{
    const QString path = QFileDialog::getOpenFileName(context->window(), t(text::account::kChooseImage), QString(),
                                                      t(text::account::kImages) + u" (*.png *.jpg *.jpeg *.webp)"_s);
    return path.isEmpty() ? std::nullopt : std::optional(path);
}

QString initialNickname(const UserProfile& profile)
{
    if (profile.fullName && !profile.fullName->isEmpty())
        return *profile.fullName;
    return profile.username.value_or(QString());
}

QPushButton* iconTextButton(IconName icon, const Bi& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(t(text), parent);
    button->setObjectName(name);
    button->setAccessibleName(button->text());
    button->setProperty("buttonStyle", u"text"_s);
    button->setIcon(QIcon(renderIcon(icon, themeColor(ColorRole::Accent), 18, parent->devicePixelRatioF())));
    button->setIconSize({18, 18});
    return button;
}

} // namespace

EditProfileDialog::EditProfileDialog(UserProfile profile, AccountState& account, ImagePicker picker, QWidget* parent)
    : QWidget(parent)
    , m_profile(std::move(profile))
    , m_account(account)
    , m_picker(picker ? std::move(picker) : ImagePicker(pickWithSystemDialog))
    , m_avatar(new AvatarView(40, TextStyle::Figure, this))
    , m_change(iconTextButton(IconName::Edit, text::account::kChangeAvatar, u"changeAvatar"_s, this))
    , m_remove(iconTextButton(IconName::Close, text::account::kRemoveAvatar, u"removeAvatar"_s, this))
    , m_nickname(new QLineEdit(initialNickname(m_profile), this))
    , m_error(new QLabel(this))
    , m_cancel(new QPushButton(t(text::account::kCancel), this))
    , m_save(new BusyButton(this))
{
    setMinimumWidth(408);
    auto* title = new QLabel(t(text::account::kEditProfile), this);
    setTextStyle(*title, TextStyle::Title);
    Overlay::nameByTitle(*title);
    m_avatar->setLetter(avatarLetter(m_profile));
    m_avatar->setPictureUrl(avatarSource(m_profile));
    auto* nicknameLabel = new QLabel(t(text::account::kNickname), this);
    m_nickname->setObjectName(u"nickname"_s);
    m_nickname->setPlaceholderText(t(text::account::kEnterNickname));
    m_nickname->setAccessibleName(t(text::account::kNickname));
    m_error->setObjectName(u"nicknameError"_s);
    m_error->setTextFormat(Qt::PlainText);
    setTextStyle(*m_error, TextStyle::Caption);
    setTone(*m_error, ColorRole::Danger);
    m_error->hide();
    m_cancel->setObjectName(u"cancel"_s);
    m_cancel->setAccessibleName(m_cancel->text());
    m_cancel->setProperty("buttonStyle", u"text"_s);
    m_save->setObjectName(u"save"_s);
    m_save->setLabel(t(text::account::kSave));
    m_save->setAccessibleName(t(text::account::kSave));
    m_save->setProperty("buttonStyle", u"filled"_s);

    auto* avatarButtons = new QHBoxLayout;
    avatarButtons->addStretch();
    avatarButtons->addWidget(m_change);
    avatarButtons->addWidget(m_remove);
    avatarButtons->addStretch();
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addSpacing(20);
    layout->addWidget(m_avatar, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addLayout(avatarButtons);
    layout->addSpacing(24);
    layout->addWidget(nicknameLabel);
    layout->addSpacing(6);
    layout->addWidget(m_nickname);
    layout->addSpacing(4);
    layout->addWidget(m_error);
    layout->addSpacing(20);
    layout->addLayout(actions);

    connect(m_change, &QPushButton::clicked, this, &EditProfileDialog::pickImage);
    connect(m_remove, &QPushButton::clicked, this, &EditProfileDialog::removeAvatar);
    connect(m_cancel, &QPushButton::clicked, this, [this] { Overlay::containing(this)->finish(); });
    connect(m_save, &QPushButton::clicked, this, [this] { spawn(save(), u"profileSave"_s); });
    connect(m_nickname, &QLineEdit::returnPressed, m_save, &QPushButton::click);
    render();
}

QString EditProfileDialog::nicknameError() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

void EditProfileDialog::pickImage()
{
    QPointer self(this);
    std::optional<QString> path;
    {
        const WindowBlock block(*this); // until the picker answers, its window is the only one that acts
        path = m_picker(this);
    }
    if (!self || !path)
        return;
    try {
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        m_picked = AvatarImage::fromPickedBytes(file.read(AvatarImage::kMaxPickedBytes + 1));
    } catch (const std::exception& e) {
        SnackBar::show(this, {userErrorText(e), SnackMessage::Kind::Error});
        return;
    }
    QPixmap preview;
    preview.loadFromData(m_picked->bytes);
    m_avatar->setPicture(preview);
    m_removed = false;
    render();
}

void EditProfileDialog::removeAvatar()
{
    m_picked.reset();
    m_removed = true;
    m_avatar->setPicture({});
    render();
}

void EditProfileDialog::render()
{
    const bool hasAvatar = m_picked || (!m_removed && m_profile.avatarUrl && !m_profile.avatarUrl->isEmpty());
    m_remove->setVisible(hasAvatar);
    for (QWidget* widget : {static_cast<QWidget*>(m_change), static_cast<QWidget*>(m_remove),
                            static_cast<QWidget*>(m_cancel), static_cast<QWidget*>(m_nickname)})
        setWorking(*widget, m_saving);
    m_save->setBusy(m_saving);
}

QCoro::Task<> EditProfileDialog::save()
{
    const QString nickname = m_nickname->text().trimmed();
    m_error->setText(t(text::account::kNicknameRequired));
    m_error->setVisible(nickname.isEmpty());
    if (nickname.isEmpty() || m_saving)
        co_return;
    QPointer self(this);
    m_saving = true;
    render();
    try {
        std::optional<QString> avatarUrl;
        if (m_picked)
            avatarUrl = co_await m_account.uploadAvatar(*m_picked);
        if (m_removed)
            avatarUrl = QString();
        co_await m_account.updateProfile(avatarUrl, nickname, nickname);
    } catch (const std::exception& e) {
        if (!self)
            co_return;
        m_saving = false;
        render();
        SnackBar::error(this, t(text::account::kProfileUpdateFailed), e);
        co_return;
    }
    if (!self)
        co_return;
    SnackBar::show(this, {t(text::account::kProfileUpdated), SnackMessage::Kind::Success});
    if (Overlay* overlay = Overlay::containing(this))
        overlay->finish();
}

QCoro::Task<> EditProfileDialog::show(QWidget* context, UserProfile profile, AccountState& account, ImagePicker picker)
{
    auto* dialog = new EditProfileDialog(std::move(profile), account, std::move(picker));
    co_await Overlay::show(context, dialog, {.maxWidth = 408});
}

} // namespace orvane
