#pragma once

#include "ui/text/bi.h"

#include <QString>

namespace orvane::text::account {

using namespace Qt::StringLiterals;

// The account section and its sub-page.
constexpr Bi kLoginRegister{u"Login / Register", u"登录 / 注册"};
constexpr Bi kOperationFailed{u"Operation failed, please try again", u"操作失败，请重试"};
constexpr Bi kAccountPrivacy{u"Account & Privacy", u"账户与隐私"};
constexpr Bi kAccountPrivacySubtitle{u"Legal agreements, delete account", u"协议、注销账号"};
constexpr Bi kLogout{u"Logout", u"退出登录"};
constexpr Bi kEditProfile{u"Edit Profile", u"编辑资料"};
constexpr Bi kPrivacyPolicy{u"Privacy Policy", u"隐私协议"};
constexpr Bi kTermsOfService{u"Terms of Service", u"用户协议"};
constexpr Bi kDeleteAccount{u"Delete Account", u"注销账号"};
constexpr Bi kBack{u"Back", u"返回"};

// Logging out.
constexpr Bi kConfirmLogout{u"Confirm Logout", u"确认退出"};
constexpr Bi kLogoutCleared{u"After logging out, all local data (including tasks, usage records, settings, etc.) will be "
                            u"cleared.",
                            u"退出后将清除本地所有数据（包括任务、使用记录、设置等）。"};
constexpr Bi kLogoutCloudSafe{u"Cloud data is not affected. You can re-sync after logging in again.",
                              u"云端数据不受影响，重新登录后可以重新同步。"};
constexpr Bi kLogoutQuestion{u"Are you sure you want to logout?", u"确定要退出吗？"};
constexpr Bi kCancel{u"Cancel", u"取消"};
constexpr Bi kLogoutAndClear{u"Logout & Clear Data", u"退出并清除数据"};
constexpr Bi kCheckingUnsynced{u"Uploading your latest changes...", u"正在上传最新的更改..."};
constexpr Bi kLogoutUnsyncedTitle{u"Unsynced Data Will Be Deleted", u"未同步的数据将被删除"};
constexpr Bi kLogoutNoSync{u"Cloud sync is off, so this data exists only on this device.",
                           u"云同步未开启，这些数据只保存在这台设备上。"};
constexpr Bi kLogoutSyncFailed{u"This data could not be uploaded, so it exists only on this device.",
                               u"这些数据无法上传，因此只保存在这台设备上。"};
constexpr Bi kLogoutUnknown{u"Cloud sync is not ready, so local data may exist only on this device.",
                            u"云同步尚未就绪，本地数据可能只保存在这台设备上。"};
constexpr Bi kLogoutExportOffer{u"Export your data first to keep a copy.", u"可以先导出数据保留一份副本。"};
constexpr Bi kExportData{u"Export Data", u"导出数据"};
constexpr Bi kLogoutAndDelete{u"Logout & Delete Data", u"退出并删除数据"};
constexpr Bi kLogoutFailed{u"Logout failed: ", u"退出失败: "};

// The clear that a logout starts with failed: nothing was cleared and the session goes on. `advice` says what the
// user can do about the fault (free space), else `error` says what went wrong.
inline QString dataNotCleared(const QString& advice, const QString& error)
{
    if (isZh())
        return u"无法清除本地数据，因此您仍处于登录状态。"_s + (advice.isEmpty() ? u"原因："_s + error : advice);
    return u"The local data could not be cleared, so you are still signed in. "_s
           + (advice.isEmpty() ? u"Reason: "_s + error : advice);
}

inline QString unsyncedRecords(qint64 count)
{
    const QString n = QString::number(count);
    return isZh() ? u"有 "_s + n + u" 条记录尚未上传到云端。退出后将从这台设备上删除，无法恢复。"_s
                  : n + (count == 1 ? u" record has"_s : u" records have"_s)
                        + u" not been uploaded to the cloud. Logging out deletes "_s
                        + (count == 1 ? u"it"_s : u"them"_s) + u" from this device for good."_s;
}

// Another account signed in over the local data of the one before.
constexpr Bi kSwitchTitle{u"Signed In With Another Account", u"已登录另一个账号"};
constexpr Bi kSwitchIntro{u"This device still holds the data of the account that was signed in before. Continuing "
                          u"with the new account deletes it from this device.",
                          u"这台设备上仍保存着之前登录账号的数据。继续使用新账号会将其从这台设备上删除。"};
constexpr Bi kSwitchUploaded{u"Everything was uploaded to the former account's cloud, unless the cloud has lost it "
                             u"since.",
                             u"所有数据都已上传到之前账号的云端（除非云端此后丢失了这些数据）。"};
constexpr Bi kSwitchKeep{u"Keep Data & Sign Out", u"保留数据并退出"};
constexpr Bi kSwitchContinue{u"Continue & Delete Data", u"继续并删除数据"};

inline QString switchUnsyncedRecords(qint64 count)
{
    const QString n = QString::number(count);
    return isZh() ? u"有 "_s + n + u" 条记录从未上传，只保存在这台设备上。"_s
                  : n + (count == 1 ? u" record was"_s : u" records were"_s)
                        + u" never uploaded and exist only on this device."_s;
}

// Account deletion.
constexpr Bi kDeleteIntro{u"All your data will be permanently deleted after account deletion, including:",
                          u"注销后将永久删除你的所有数据，包括："};
constexpr Bi kDeleteUsage{u"All usage records and statistics", u"所有使用记录和统计数据"};
constexpr Bi kDeleteTasks{u"All tasks and categories", u"所有任务和分类"};
constexpr Bi kDeleteSettings{u"All app settings and preferences", u"所有应用设置和偏好"};
constexpr Bi kDeleteSynced{u"All synced data", u"所有同步数据"};
constexpr Bi kIrreversible{u"This action is irreversible.", u"此操作不可撤销。"};
constexpr Bi kNext{u"Next", u"下一步"};
constexpr Bi kConfirmDeletion{u"Confirm Deletion", u"确认注销"};
constexpr Bi kTypeDelete{u"Type DELETE to confirm account deletion", u"请输入 DELETE 确认注销账号"};
constexpr Bi kDeletingAccount{u"Deleting account...", u"正在注销账号..."};
constexpr Bi kDeletionFailed{u"Deletion failed: ", u"注销失败: "};
inline const QString kDeleteWord = u"DELETE"_s;

// Profile editor.
constexpr Bi kNickname{u"Nickname", u"昵称"};
constexpr Bi kEnterNickname{u"Enter nickname", u"输入昵称"};
constexpr Bi kNicknameRequired{u"Nickname is required", u"昵称不能为空"};
constexpr Bi kChangeAvatar{u"Change Avatar", u"更换头像"};
constexpr Bi kRemoveAvatar{u"Remove Avatar", u"移除头像"};
constexpr Bi kSave{u"Save", u"保存"};
constexpr Bi kProfileUpdated{u"Profile updated successfully", u"资料更新成功"};
constexpr Bi kProfileUpdateFailed{u"Profile update failed: ", u"资料更新失败: "};
constexpr Bi kProfileNotLoaded{u"Your profile has not loaded yet. It can be edited once the cloud is reachable.",
                               u"资料尚未加载，连接到云端后即可编辑。"};
constexpr Bi kChooseImage{u"Choose an image", u"选择图片"};
constexpr Bi kImages{u"Images", u"图片"};
constexpr Bi kUnsupportedImage{u"Only PNG, JPEG and WebP images can be used", u"只能使用 PNG、JPEG 或 WebP 图片"};
constexpr Bi kImageTooLarge{u"The image is too large", u"图片太大"};

} // namespace orvane::text::account
