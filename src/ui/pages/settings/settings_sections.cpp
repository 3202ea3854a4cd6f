#include "ui/pages/settings/settings_sections.h"

#include "ui/kit/date_time_picker.h"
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
#include "ui/root/app_context.h"

#include <QCoreApplication>

namespace orvane::settings {

using namespace Qt::StringLiterals;
namespace tx = page_text;

DateTimePicker& SectionHost::picker() const
{
    return services.picker ? *services.picker : DateTimePicker::standard();
}

QPixmap SectionIcon::render(const QColor& color, int size) const
{
    if (name)
        return renderIcon(*name, color, size, 2.0);
    return renderIconPath(path ? path : "", color, size, 2.0);
}

QList<SettingsSectionEntry> settingsSectionEntries()
{
    return {
        {u"account"_s, tx::kAccount, {std::nullopt, icon_path::kPerson}, QColor(0x21, 0x96, 0xF3), tx::kAccountSubtitle,
         [](SectionHost& host) -> QWidget* {
             return new AccountSection(host.context, AccountSectionServices{.openPage = host.pushPage,
                                                                            .replacePages = host.replacePages});
         }},
        {u"appearance"_s, tx::kAppearance, {std::nullopt, icon_path::kPalette}, QColor(0x9C, 0x27, 0xB0),
         tx::kAppearanceSubtitle,
         [](SectionHost& host) -> QWidget* {
             return new AppearanceSection(host.context.themeMode(), host.context.locale(),
                                          host.services.launchAtLogin, host.services.updates,
                                          QCoreApplication::applicationVersion());
         }},
        {u"sync"_s, tx::kSync, {IconName::Sync}, QColor(0x4C, 0xAF, 0x50), tx::kSyncSubtitle,
         [](SectionHost& host) -> QWidget* {
             return new SyncIdleSection(host.context.store(), host.context.clock(),
                                        &host.context.usageAggregator(), host.services.cloudSync);
         }},
        {u"devices"_s, tx::kDevices, {std::nullopt, icon_path::kDevices}, QColor(0x3F, 0x51, 0xB5),
         tx::kDevicesSubtitle,
         [](SectionHost& host) -> QWidget* { return new DevicesSection(host.context, host.pushPage); }},
        {u"ai"_s, tx::kIntelligence, {IconName::AutoAwesome}, QColor(0xE9, 0x1E, 0x63), tx::kAiSubtitle,
         [](SectionHost& host) -> QWidget* { return new AiSection(host.context, host.pushPage); }},
        {u"app-management"_s, tx::kAppManagement, {std::nullopt, icon_path::kApps}, QColor(0x00, 0x96, 0x88),
         tx::kAppManagementSubtitle,
         [](SectionHost& host) -> QWidget* { return new AppManagementSection(host.context, host.pushPage); }},
        {u"limits"_s, tx::kLimits, {IconName::Timer}, QColor(0xF4, 0x43, 0x36), tx::kLimitsSubtitle,
         [](SectionHost& host) -> QWidget* { return new LimitsSection(host.context, host.pushPage); }},
        {u"notifications"_s, tx::kNotifications, {IconName::NotificationsOutlined}, QColor(0xFF, 0xC1, 0x07),
         tx::kNotificationsSubtitle,
         [](SectionHost& host) -> QWidget* {
             return new NotificationSection(host.context.store(),
                                            host.picker());
         }},
        {u"data"_s, tx::kData, {std::nullopt, icon_path::kStorage}, QColor(0x00, 0xBC, 0xD4), tx::kDataSubtitle,
         [](SectionHost& host) -> QWidget* {
             DataSectionServices services{host.context.store(), host.context.clock(), host.picker(),
                                          DesktopUrlOpener::instance()};
             services.openPage = host.pushPage;
             return new DataManagementSection(services);
         }},
        {u"feedback"_s, tx::kFeedback, {std::nullopt, icon_path::kFeedback}, QColor(0xFF, 0x98, 0x00),
         tx::kFeedbackSubtitle, [](SectionHost& host) -> QWidget* { return new FeedbackSection(host.context); }},
    };
}

} // namespace orvane::settings
