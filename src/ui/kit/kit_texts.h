#pragma once

#include "ui/text/bi.h"

namespace orvane::text {

constexpr Bi kOk{u"OK", u"确定"};
constexpr Bi kCancel{u"Cancel", u"取消"};
constexpr Bi kConfirm{u"Confirm", u"确定"};
constexpr Bi kPickDate{u"Select date", u"选择日期"};
constexpr Bi kPickDateRange{u"Select date range", u"选择日期范围"};
constexpr Bi kPreviousMonth{u"Previous month", u"上个月"};
constexpr Bi kNextMonth{u"Next month", u"下个月"};
constexpr Bi kPickTime{u"Select time", u"选择时间"};
constexpr Bi kRetry{u"Retry", u"重试"};
constexpr Bi kUser{u"User", u"用户"};
constexpr Bi kScrollLeft{u"Scroll left", u"向左滚动"};
constexpr Bi kScrollRight{u"Scroll right", u"向右滚动"};
constexpr Bi kAiNeedsAccount{u"AI features need an account", u"AI 功能需要登录账号"};
constexpr Bi kCannotOpenPage{u"The page could not be opened", u"无法打开该页面"};
constexpr Bi kCannotOpenFolder{u"Cannot open the folder", u"无法打开文件夹"};
constexpr Bi kCopy{u"Copy", u"复制"};

} // namespace orvane::text
