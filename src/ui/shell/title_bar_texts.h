#pragma once

#include "ui/text/bi.h"

namespace orvane::text {

constexpr Bi kAppName{u"Orvane", u"Orvane"};
constexpr Bi kThemeToLight{u"Light", u"浅色"};
constexpr Bi kThemeToDark{u"Dark", u"深色"};
constexpr Bi kNotificationsBell{u"Notifications", u"通知"};
constexpr Bi kSyncing{u"Syncing...", u"正在同步中..."};
constexpr Bi kMinimize{u"Minimize", u"最小化"};
constexpr Bi kMaximize{u"Maximize", u"最大化"};
constexpr Bi kRestore{u"Restore", u"还原"};
constexpr Bi kCloseWindow{u"Close", u"关闭"};
constexpr Bi kThemeSaveFailed{u"Could not save the theme: ", u"无法保存主题："};

} // namespace orvane::text
