#pragma once

#include "ui/text/bi.h"

// Texts of the first-run guide.
namespace orvane::onboardingtext {

constexpr Bi kSkip{u"Skip", u"跳过"};
constexpr Bi kNext{u"Next", u"下一步"};
constexpr Bi kSetupFailed{u"Setup failed, please try again", u"初始化失败，请重试"};
constexpr Bi kPreferencesTitle{u"Personalize", u"个性化设置"};
constexpr Bi kPreferencesSubtitle{u"Choose your language and theme", u"选择语言和外观主题"};
constexpr Bi kLanguageHeading{u"Choose Language", u"选择语言"};
constexpr Bi kThemeHeading{u"Choose Theme", u"选择主题"};
constexpr Bi kDark{u"Dark", u"深色"};
constexpr Bi kLight{u"Light", u"浅色"};
constexpr Bi kFollowSystem{u"Follow System", u"跟随系统"};
constexpr Bi kScenarioTitle{u"Your Scenario", u"使用场景"};
constexpr Bi kScenarioSubtitle{u"Choose what best describes you, and we'll set up task categories for you",
                               u"选择最符合你的身份，我们将为你预设合适的任务分类"};
constexpr Bi kCloudTitle{u"Enable Cloud Sync", u"开启云同步"};
constexpr Bi kCloudSubtitle{u"Sign in to unlock the full experience", u"登录以解锁完整体验"};
constexpr Bi kBenefitSync{u"Multi-device data sync", u"多设备数据同步"};
constexpr Bi kBenefitBackup{u"Secure cloud backup", u"云端安全备份"};
constexpr Bi kBenefitAnywhere{u"Access anytime, anywhere", u"随时随地访问"};
constexpr Bi kSkipForNow{u"Skip for Now", u"暂时跳过"};

} // namespace orvane::onboardingtext
