#include "ui/pages/settings/settings_sections.h"

#include "ui/components/standard_date_time_picker.h"
#include "ui/context/app_context.h"
#include "ui/kit/url_opener.h"
#include "ui/pages/settings/account/account_section.h"
#include "ui/pages/settings/ai_section.h"
#include "ui/pages/settings/appearance_section.h"
#include "ui/pages/settings/apps/app_management_section.h"
#include "ui/pages/settings/data/data_management_section.h"
#include "ui/pages/settings/devices/devices_section.h"
#include "ui/pages/settings/feedback/feedback_section.h"
#include "ui/pages/settings/limits/limits_section.h"
#include "ui/pages/settings/notification_section.h"
#include "ui/pages/settings/settings_texts.h"
#include "ui/pages/settings/settings_widgets.h"
#include "ui/pages/settings/sync_idle_section.h"
#include "ui/style/theme_roles.h"

#include <QCoreApplication>

namespace orvane::settings {

using namespace Qt::StringLiterals;
namespace tx = page_text;

DateTimePicker& SectionHost::picker() const
{
    return services.picker ? *services.picker : standardDateTimePicker();
}

QPixmap SectionIcon::render(const QColor& color, int size) const
{
    if (name)
        return renderIcon(*name, color, size, 2.0);
    return renderIconPath(path ? path : "", color, size, 2.0);
}

QList<SettingsSectionEntry> settingsSectionEntries(AppContext& app)
{
    return {
        {u"account"_s, tx::kAccount, {std::nullopt, icon_path::kPerson}, hueColor(Hue::Blue), tx::kAccountSubtitle,
         [&app](SectionHost& host) -> QWidget* {
             AccountSectionServices services{.openPage = host.pushPage, .replacePages = host.replacePages};
             return new AccountSection(AccountContext::from(app), std::move(services));
         }},
        {u"appearance"_s, tx::kAppearance, {std::nullopt, icon_path::kPalette}, hueColor(Hue::Purple),
         tx::kAppearanceSubtitle,
         [&app](SectionHost& host) -> QWidget* {
             return new AppearanceSection(app.themeMode(), app.locale(), host.services.launchAtLogin,
                                          host.services.updates, QCoreApplication::applicationVersion());
         }},
        {u"sync"_s, tx::kSync, {IconName::Sync}, hueColor(Hue::Green), tx::kSyncSubtitle,
         [&app](SectionHost& host) -> QWidget* {
             return new SyncIdleSection(app.store(), app.clock(), &app.usageAggregator(), host.services.cloudSync);
         }},
        {u"devices"_s, tx::kDevices, {std::nullopt, icon_path::kDevices}, hueColor(Hue::Indigo),
         tx::kDevicesSubtitle,
         [&app](SectionHost& host) -> QWidget* {
             return new DevicesSection(DevicesContext::from(app), host.pushPage);
         }},
        {u"ai"_s, tx::kIntelligence, {IconName::AutoAwesome}, hueColor(Hue::Pink), tx::kAiSubtitle,
         [&app](SectionHost& host) -> QWidget* { return new AiSection(AiContext::from(app), host.pushPage); }},
        {u"app-management"_s, tx::kAppManagement, {std::nullopt, icon_path::kApps}, hueColor(Hue::Teal),
         tx::kAppManagementSubtitle,
         [&app](SectionHost& host) -> QWidget* {
             return new AppManagementSection(AppManagementContext::from(app), host.pushPage);
         }},
        {u"limits"_s, tx::kLimits, {IconName::Timer}, hueColor(Hue::Red), tx::kLimitsSubtitle,
         [&app](SectionHost& host) -> QWidget* {
             return new LimitsSection(LimitsContext::from(app), host.pushPage);
         }},
        {u"notifications"_s, tx::kNotifications, {IconName::NotificationsOutlined}, hueColor(Hue::Amber),
         tx::kNotificationsSubtitle,
         [&app](SectionHost& host) -> QWidget* {
             return new NotificationSection(app.store(), host.picker());
         }},
        {u"data"_s, tx::kData, {std::nullopt, icon_path::kStorage}, hueColor(Hue::Cyan), tx::kDataSubtitle,
         [&app](SectionHost& host) -> QWidget* {
             DataSectionServices services{app.store(), app.clock(), host.picker(), DesktopUrlOpener::instance()};
             services.openPage = host.pushPage;
             return new DataManagementSection(services);
         }},
        {u"feedback"_s, tx::kFeedback, {std::nullopt, icon_path::kFeedback}, hueColor(Hue::Orange),
         tx::kFeedbackSubtitle,
         [&app](SectionHost&) -> QWidget* { return new FeedbackSection(FeedbackContext::from(app)); }},
    };
}

} // namespace orvane::settings
