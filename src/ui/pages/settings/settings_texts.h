#pragma once

#include "ui/text/bi.h"

#include <QString>

// The texts of the settings page frame and of its preference sections (appearance, sync and idle, exempt
// applications, notifications).
namespace orvane::settings::page_text {

using namespace Qt::StringLiterals;

// Page frame and section titles.
constexpr Bi kSettings{u"Settings", u"设置"};
constexpr Bi kAccount{u"Account", u"账户"};
constexpr Bi kAppearance{u"Appearance", u"外观"};
constexpr Bi kSync{u"Sync", u"同步"};
constexpr Bi kDevices{u"Devices", u"设备"};
constexpr Bi kIntelligence{u"Intelligence", u"智能"};
constexpr Bi kAppManagement{u"App Management", u"应用管理"};
constexpr Bi kLimits{u"Limits", u"使用限制"};
constexpr Bi kNotifications{u"Notifications", u"通知"};
constexpr Bi kData{u"Data", u"数据管理"};
constexpr Bi kFeedback{u"Feedback", u"反馈"};
constexpr Bi kAccountSubtitle{u"Login, logout, profile", u"登录、退出、个人资料"};
constexpr Bi kAppearanceSubtitle{u"Theme & language", u"主题与语言"};
constexpr Bi kSyncSubtitle{u"Cloud sync, realtime status", u"云同步、实时状态"};
constexpr Bi kDevicesSubtitle{u"Device management, remote logout", u"设备管理、远程登出"};
constexpr Bi kAiSubtitle{u"DeepSeek classification & summary", u"DeepSeek 分类与摘要"};
constexpr Bi kAppManagementSubtitle{u"Tracking rules, name mappings", u"追踪规则、名称映射"};
constexpr Bi kLimitsSubtitle{u"App usage time limits", u"应用使用时间限制"};
constexpr Bi kNotificationsSubtitle{u"Summary, reminders, DND", u"摘要、提醒、免打扰"};
constexpr Bi kDataSubtitle{u"Export, import, backup", u"导出、导入、备份"};
constexpr Bi kFeedbackSubtitle{u"Bug reports, feature suggestions", u"Bug反馈、功能建议"};
constexpr Bi kBack{u"Back", u"返回"};

// Appearance.
constexpr Bi kTheme{u"Theme", u"主题"};
constexpr Bi kDark{u"Dark", u"深色"};
constexpr Bi kLight{u"Light", u"浅色"};
constexpr Bi kSystem{u"System", u"跟随系统"};
constexpr Bi kLanguage{u"Language", u"语言"};
constexpr Bi kFollowSystem{u"Follow System", u"跟随系统"};
constexpr Bi kLaunchAtStartup{u"Launch at Startup", u"开机自启动"};
constexpr Bi kLaunchAtStartupSubtitle{u"Automatically start Orvane when the system boots to avoid losing usage records",
                                      u"系统启动时自动运行 Orvane，避免丢失使用记录"};
constexpr Bi kCheckForUpdates{u"Check for Updates", u"检查更新"};
constexpr Bi kAlreadyUpToDate{u"Already up to date", u"已是最新版本"};
constexpr Bi kUpdateCheckUnavailable{u"Could not check for updates: no update information is available",
                                     u"无法检查更新：暂无版本信息"};
inline QString currentVersion(const QString& version)
{
    return (isZh() ? u"当前版本: v"_s : u"Current version: v"_s) + version;
}

// Sync and idle.
constexpr Bi kOperationFailed{u"Operation failed, please try again", u"操作失败，请重试"};
constexpr Bi kSyncAndData{u"Sync & Data", u"同步与数据"};
constexpr Bi kSyncAndDataSubtitle{u"Manage cloud synchronization and device data", u"管理云同步与设备数据"};
constexpr Bi kCloudSync{u"Cloud Synchronization", u"云端同步"};
constexpr Bi kCloudSyncSubtitle{u"Sync data across devices via Supabase", u"通过 Supabase 跨设备同步数据"};
constexpr Bi kSignInToSync{u"Sign in to sync data across devices", u"登录后可跨设备同步数据"};
constexpr Bi kCloudSyncOnFailed{u"Cloud sync could not be turned on: ", u"无法开启云同步："};
constexpr Bi kCloudSyncOffFailed{u"Cloud sync could not be turned off: ", u"无法关闭云同步："};
constexpr Bi kSyncInterval{u"Sync Interval", u"同步间隔"};
constexpr Bi kIdleDetection{u"Idle Detection", u"空闲检测"};
constexpr Bi kIdleDetectionSubtitle{u"Mark as idle when no activity for a period", u"长时间无操作时标记为空闲状态"};
constexpr Bi kEnableIdleDetection{u"Enable Idle Detection", u"启用空闲检测"};
constexpr Bi kEnableIdleDetectionSubtitle{u"Detect mouse/keyboard input, mark as idle when inactive",
                                          u"检测鼠标/键盘输入，无活动时标记为空闲"};
constexpr Bi kIdleThreshold{u"Idle Threshold", u"空闲阈值"};
constexpr Bi kIdleThresholdHint{u"No mouse/keyboard input beyond this time will be marked as idle",
                                u"超过此时间无鼠标/键盘输入将标记为空闲"};
constexpr Bi kExemptApps{u"Exempt Apps", u"豁免应用"};
constexpr Bi kNoExemptApps{u"No exempt apps (these apps will not be marked as idle when in foreground)",
                           u"无豁免应用（这些应用在前台时不算空闲）"};
constexpr Bi kUseSystemPresets{u"Use System Presets", u"使用系统预设"};
constexpr Bi kAddedPresets{u"Added 35 preset apps", u"已添加 35 个预设应用"};
constexpr Bi kSaveFailed{u"Save failed: ", u"保存失败："};
inline QString minutes(int n)
{
    return QString::number(n) + (isZh() ? u" 分钟"_s : u" min"_s);
}
inline QString appCount(int n)
{
    return QString::number(n) + (isZh() ? u" 个应用"_s : u" apps"_s);
}

// Exempt applications dialog.
constexpr Bi kExemptDialogSubtitle{u"These apps/sites will not be marked as idle when in foreground",
                                   u"这些应用/网站在前台时不会被标记为空闲"};
constexpr Bi kSearch{u"Search...", u"搜索..."};
constexpr Bi kClearSearch{u"Clear search", u"清除搜索"};
constexpr Bi kClose{u"Close", u"关闭"};
constexpr Bi kFilter{u"Filter", u"筛选"};
constexpr Bi kSort{u"Sort", u"排序"};
constexpr Bi kFilterAll{u"All", u"全部"};
constexpr Bi kFilterSelected{u"Selected", u"已选中"};
constexpr Bi kFilterUnselected{u"Unselected", u"未选中"};
constexpr Bi kFilterCategorized{u"Categorized", u"已分类"};
constexpr Bi kFilterUncategorized{u"Uncategorized", u"未分类"};
constexpr Bi kByDuration{u"By Duration", u"按时长"};
constexpr Bi kByName{u"By Name", u"按名称"};
constexpr Bi kAddAllPresets{u"Add All Presets", u"添加全部预设"};
constexpr Bi kClearAll{u"Clear All", u"清除全部"};
constexpr Bi kPreset{u"Preset", u"预设"};
constexpr Bi kSystemPresetKeywords{u"System Preset Keywords", u"系统预设关键词"};
constexpr Bi kNoUsageData{u"No usage data", u"无使用数据"};
constexpr Bi kNoMatches{u"No matches found", u"未找到匹配项"};
constexpr Bi kNoAppRecords{u"No app records", u"无应用记录"};
constexpr Bi kAddCustomKeyword{u"Add custom keyword...", u"添加自定义关键词..."};
constexpr Bi kAddKeyword{u"Add keyword", u"添加关键词"};
constexpr Bi kKeywordHasComma{u"Keywords cannot contain commas", u"关键词不能包含逗号"};
constexpr Bi kSave{u"Save", u"保存"};
constexpr Bi kExemptListUpdated{u"Exempt apps list updated", u"豁免应用列表已更新"};
inline QString selectedCount(int n)
{
    return isZh() ? u"已选择: %1 个"_s.arg(n) : u"Selected: %1"_s.arg(n);
}

// Notification preferences.
constexpr Bi kDailySummary{u"Daily Summary", u"每日摘要"};
constexpr Bi kDailySummarySubtitle{u"Send daily usage summary at scheduled time", u"每天定时推送使用总结"};
constexpr Bi kSummaryTime{u"Summary Time", u"摘要时间"};
constexpr Bi kGoalNotifications{u"Goal Notifications", u"目标达成通知"};
constexpr Bi kGoalNotificationsSubtitle{u"Notify when goals are achieved", u"目标达成时发送通知"};
constexpr Bi kDoNotDisturb{u"Do Not Disturb", u"免打扰"};
constexpr Bi kDoNotDisturbSubtitle{u"Suppress notifications during specified hours", u"在指定时段不发送通知"};
constexpr Bi kStartTime{u"Start Time", u"开始时间"};
constexpr Bi kEndTime{u"End Time", u"结束时间"};

} // namespace orvane::settings::page_text
