#pragma once

#include "ui/text/bi.h"

namespace orvane::text {

// The action that starts an update, on the forced-upgrade notice, its dialog and the update dialog.
inline constexpr Bi kUpdateNow{u"Update Now", u"立即更新"};
// When the desktop opens no browser for the update's page.
inline constexpr Bi kCannotOpenDownloadPage{u"The download page could not be opened", u"无法打开下载页面"};

} // namespace orvane::text
