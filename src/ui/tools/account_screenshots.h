#pragma once

#include <QString>

namespace orvane {

class AppContext;

// Renders the account section (signed in, wide and narrow, signed out), its "Account & Privacy" page, the
// profile editor, the account deletion steps and the logout dialogs, the devices section with sample devices,
// its dialogs and the login history, and the feedback section, in the active language and theme into folder,
// names ending in tag. The context's profile state shows the signed-in user.
bool renderAccountPages(const QString& folder, const QString& tag, AppContext& context);

} // namespace orvane
