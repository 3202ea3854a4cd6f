#pragma once

#include "core/records/user_profile.h"
#include "ui/state/async_provider.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QMenu;

namespace orvane {

class BusySpinner;
class IconButton;

// The title bar's user menu, drawn from the signed-in user's profile state: a small progress ring while it
// loads, an error icon when it failed, nothing when signed out, and otherwise a round avatar with the name's
// first letter; pressing the avatar opens a menu with the display name.
class UserMenuButton final : public QWidget {
    Q_OBJECT
public:
    using ProfileState = AsyncProvider<std::optional<UserProfile>>;
    enum class Look { Loading, Error, SignedOut, Avatar };

    explicit UserMenuButton(QWidget* parent = nullptr);

    void setProfileState(ProfileState* profile); // nothing: signed out
    Look look() const { return m_look; }
    QMenu* openMenu(); // what pressing the avatar does; the menu deletes itself when closed

    static QString avatarLetter(const UserProfile& profile); // first letter of the username in upper case, else "U"
    static QString displayName(const UserProfile& profile); // full name, else username, else "User"

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void render();

    QPointer<ProfileState> m_profile;
    std::optional<UserProfile> m_shown;
    BusySpinner* m_spinner;
    QWidget* m_errorIcon;
    Look m_look = Look::SignedOut;
};

} // namespace orvane
