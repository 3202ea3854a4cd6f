#pragma once

#include "core/records/user_profile.h"
#include "ui/state/async_provider.h"

#include <QPixmap>
#include <QPointer>
#include <QAbstractButton>
#include <QUrl>

#include <optional>

class QMenu;
class QNetworkAccessManager;
class QNetworkReply;

namespace orvane {

class BusySpinner;
class IconButton;

// The title bar's user menu, drawn from the signed-in user's profile state: a small progress ring while it
// loads, an error icon when it failed, nothing when signed out, and otherwise a round avatar: the profile's
// picture (fetched over https only) or the name's first letter; pressing it (a click, Space, or a screen
// reader's Press) opens a menu with the display name.
class UserMenuButton final : public QAbstractButton {
    Q_OBJECT
public:
    using ProfileState = AsyncProvider<std::optional<UserProfile>>;
    enum class Look { Loading, Error, SignedOut, Avatar };

    explicit UserMenuButton(QWidget* parent = nullptr);

    void setProfileState(ProfileState* profile); // nothing: signed out
    Look look() const { return m_look; }
    QMenu* openMenu(); // what pressing the avatar does; the menu deletes itself when closed

    bool hasAvatarImage() const { return !m_avatarImage.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render();
    void renderTexts();
    void fetchAvatar(const QUrl& url);

    static constexpr qint64 kMaxAvatarBytes = 4 * 1024 * 1024;

    QPointer<ProfileState> m_profile;
    std::optional<UserProfile> m_shown;
    BusySpinner* m_spinner;
    QWidget* m_errorIcon;
    Look m_look = Look::SignedOut;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_avatarReply;
    QUrl m_avatarUrl;
    QPixmap m_avatarImage;
};

} // namespace orvane
