#pragma once

#include "core/records/user_profile.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace orvane {

// How a signed-in user is shown wherever a profile appears (the title bar's avatar, the account section,
// the profile editor).
//
//     avatar->setLetter(avatarLetter(profile));
//     avatar->setPictureUrl(avatarSource(profile));
//     name->setText(profileDisplayName(profile));
QString avatarLetter(const UserProfile& profile);      // first letter of the username in upper case, else "U"
QString profileDisplayName(const UserProfile& profile); // full name, else username, else "User"
std::optional<QUrl> avatarSource(const UserProfile& profile); // its https avatar_url, if any

} // namespace orvane
