#pragma once

#include "core/records/user_profile.h"
#include "ui/pages/settings/account/avatar_image.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class AccountState;
class AvatarView;
class BusyButton;

// Edits the signed-in user's nickname and avatar. Nothing is written before "Save"; a failed save keeps the
// dialog open with the user's input and says why.
class EditProfileDialog final : public QWidget {
    Q_OBJECT
public:
    // Asks for an image file; nothing when the user cancelled. Empty: the system's file dialog.
    using ImagePicker = std::function<std::optional<QString>(QWidget* context)>;

    EditProfileDialog(UserProfile profile, AccountState& account, ImagePicker picker, QWidget* parent = nullptr);

    // Opens the dialog over the context's window; a tap outside closes it.
    static QCoro::Task<> show(QWidget* context, UserProfile profile, AccountState& account, ImagePicker picker);

    void pickImage();
    void removeAvatar();
    QCoro::Task<> save();

    QLineEdit* nicknameField() const { return m_nickname; }
    QString nicknameError() const;
    const std::optional<AvatarImage>& pickedAvatar() const { return m_picked; }
    bool avatarRemoved() const { return m_removed; }
    bool isSaving() const { return m_saving; }
    AvatarView* avatarView() const { return m_avatar; }

private:
    void render();

    UserProfile m_profile;
    AccountState& m_account;
    ImagePicker m_picker;
    std::optional<AvatarImage> m_picked;
    bool m_removed = false;
    bool m_saving = false;

    AvatarView* m_avatar;
    QPushButton* m_change;
    QPushButton* m_remove;
    QLineEdit* m_nickname;
    QLabel* m_error;
    QPushButton* m_cancel;
    BusyButton* m_save;
};

} // namespace orvane
