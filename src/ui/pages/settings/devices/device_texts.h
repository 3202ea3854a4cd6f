#pragma once

#include "ui/text/bi.h"

#include <QString>

namespace orvane::text::devices {

using namespace Qt::StringLiterals;

constexpr Bi kDevices{u"Devices", u"设备"};
constexpr Bi kNoDevices{u"No devices", u"暂无设备"};
constexpr Bi kLoginHistory{u"Login History", u"登录历史"};
constexpr Bi kCurrentDevice{u"Current Device", u"当前设备"};
constexpr Bi kLastActive{u"Last active: ", u"最后活跃: "};
constexpr Bi kNever{u"Never", u"从未"};
constexpr Bi kJustNow{u"Just now", u"刚刚"};
constexpr Bi kMinutesAgo{u"m ago", u"分钟前"};
constexpr Bi kHoursAgo{u"h ago", u"小时前"};
constexpr Bi kDaysAgo{u"d ago", u"天前"};
constexpr Bi kUnknownPlatform{u"Unknown", u"未知平台"};
constexpr Bi kMoreActions{u"Device actions", u"设备操作"};

constexpr Bi kEditAlias{u"Edit Alias", u"编辑别名"};
constexpr Bi kMergeIntoThis{u"Merge into this device", u"合并到当前设备"};
constexpr Bi kRemoteLogout{u"Remote Logout", u"远程登出"};
constexpr Bi kRemoteWipe{u"Remote Wipe", u"远程擦除"};

constexpr Bi kDeviceAlias{u"Device Alias", u"设备别名"};
constexpr Bi kAliasHint{u"e.g., My Computer", u"例如：我的电脑"};
constexpr Bi kSave{u"Save", u"保存"};
constexpr Bi kContinue{u"Continue", u"继续"};
constexpr Bi kConfirmWipe{u"Confirm Wipe", u"确认擦除"};
constexpr Bi kConfirmRemoteWipe{u"Confirm Remote Wipe", u"确认远程擦除"};
constexpr Bi kOperationFailed{u"Operation failed", u"操作失败"};

constexpr Bi kMergeNote{u"After merging, all usage records, tasks and settings from that device will be transferred to "
                        u"the current device. The device will be removed from the device list.",
                        u"合并后，该设备的所有使用记录、任务和设置将转移到当前设备。该设备将从设备列表中移除。"};
constexpr Bi kMerging{u"Merging device data...", u"正在合并设备数据..."};
constexpr Bi kDeviceMerged{u"Device merged", u"设备已合并"};
constexpr Bi kMergeFailed{u"Merge failed: ", u"合并失败: "};
constexpr Bi kMergeUnknown{u"The merge got no answer, so its result is unknown. The device list was read again; try "
                           u"the merge again if the device is still listed.",
                           u"合并没有得到响应，结果未知。已重新读取设备列表；如果该设备仍在列表中，请重试合并。"};

constexpr Bi kRemoteLogoutQuestion{u"Are you sure you want to log out this device? It will be forcefully signed out.",
                                   u"确定要登出此设备吗？该设备将被强制退出登录。"};
constexpr Bi kDeviceLoggedOut{u"Device logged out", u"设备已登出"};
constexpr Bi kLogoutFailed{u"Logout failed: ", u"登出失败: "};
constexpr Bi kWipeSent{u"Remote wipe command sent", u"远程擦除指令已发送"};
constexpr Bi kWipeFailed{u"Remote wipe failed: ", u"远程擦除失败: "};

// Login history.
constexpr Bi kNoLoginHistory{u"No login history", u"暂无登录记录"};
constexpr Bi kUnknown{u"Unknown", u"未知"};
constexpr Bi kNew{u"New", u"新设备"};
constexpr Bi kLoadMore{u"Load More", u"加载更多"};

inline QString mergeQuestion(const QString& name)
{
    return isZh() ? u"将「"_s + name + u"」的所有数据合并到当前设备？合并后该设备记录将被删除，此操作不可撤销。"_s
                  : u"Merge all data from \""_s + name
                        + u"\" into current device? The device record will be deleted. This cannot be undone."_s;
}

inline QString wipeWarning(const QString& name)
{
    return isZh() ? u"「"_s + name + u"」上的所有 Orvane 数据将被永久删除。如果设备离线，将在重新上线时执行。"_s
                  : u"All Orvane data on \""_s + name
                        + u"\" will be permanently deleted. If the device is offline, it will be wiped when it comes "
                          u"back online."_s;
}

inline QString wipeTypeName(const QString& name)
{
    return isZh() ? u"请输入「"_s + name + u"」以确认擦除"_s : u"Type \""_s + name + u"\" to confirm wipe"_s;
}

} // namespace orvane::text::devices
