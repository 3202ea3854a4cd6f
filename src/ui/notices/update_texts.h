#pragma once

#include "ui/text/bi.h"

namespace orvane::text {

// The action that starts an update, on the forced-upgrade notice, its dialog and the update dialog.
inline constexpr Bi kUpdateNow{u"Update Now", u"立即更新"};

} // namespace orvane::text
