// The account, devices and feedback sections of the settings page and their dialogs for the screenshot tool.
#include "ui/tools/account_screenshots.h"

#include "ui/tools/screenshot_support.h"

#include "core/clock.h"
#include "ui/context/app_context.h"
#include "ui/kit/overlay.h"
#include "ui/pages/settings/account/account_deletion_dialog.h"
#include "ui/pages/settings/account/account_section.h"
#include "ui/pages/settings/account/account_state.h"
#include "ui/pages/settings/account/edit_profile_dialog.h"
#include "ui/pages/settings/account/logout_dialog.h"
#include "ui/pages/settings/account/sub_page.h"
#include "ui/pages/settings/devices/devices_section.h"
#include "ui/pages/settings/devices/login_history_page.h"
#include "ui/pages/settings/prompt_form.h"
#include "ui/pages/settings/devices/device_texts.h"
#include "ui/pages/settings/feedback/feedback_section.h"
#include "ui/text/language.h"

#include <QApplication>
#include <QCoroTimer>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using shots::finishOverlays;
using shots::save;
using shots::settle;
using Host = shots::SectionHost;
using shots::ShotSize;

PromptForm* openForm(QWidget& window)
{
    for (Overlay* overlay : window.findChildren<Overlay*>()) {
        if (!overlay->isFinished())
            if (auto* form = qobject_cast<PromptForm*>(overlay->content()))
                return form;
    }
    return nullptr;
}

QList<DeviceOverview> sampleDevices(const QDateTime& now, bool zh)
{
    auto device = [](const char* id, const QString& name, const char* platform, std::optional<QDateTime> last,
                     std::optional<QString> alias = {}) {
        DeviceOverview overview;
        overview.deviceId = QString::fromLatin1(id);
        overview.name = name;
        overview.platform = QString::fromLatin1(platform);
        overview.lastActive = last;
        overview.alias = alias;
        return overview;
    };
    return {device("linux-shots", u"desk"_s, "linux", now.addSecs(-60)),
            device("win-9a1c", u"DESKTOP-7Q2LK"_s, "windows", now.addSecs(-3 * 3600),
                   zh ? u"办公室的电脑"_s : u"Office PC"_s),
            device("mac-2f", u"Ann's MacBook Pro with a really long name that needs cutting"_s, "macos",
                   now.addDays(-12)),
            device("android-7", u"Pixel 8"_s, "android", now.addDays(-45)),
            device("x-1", QString(), "beos", std::nullopt)};
}

QList<QJsonObject> sampleLogins(const QDateTime& now)
{
    QList<QJsonObject> rows;
    rows.append({{"device_name", "desk"}, {"platform", "linux"}, {"app_version", "1.4.0"}, {"is_new_device", true},
                 {"logged_in_at", now.addSecs(-600).toMSecsSinceEpoch()}});
    rows.append({{"device_name", "iPhone"}, {"platform", "ios"}, {"logged_in_at", now.addDays(-2).toMSecsSinceEpoch()}});
    rows.append({{"platform", "windows"}, {"app_version", "1.3.2"}});
    for (int i = 3; i < 8; ++i)
        rows.append({{"device_name", "DESKTOP-7Q2LK"}, {"platform", "windows"}, {"app_version", "1.3.2"},
                     {"logged_in_at", now.addDays(-3 * i).toMSecsSinceEpoch()}});
    return rows;
}

} // namespace

bool renderAccountPages(const QString& folder, const QString& tag, AppContext& context)
{
    const bool zh = isZh();
    bool ok = true;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(context.clock().nowMs());
    for (const ShotSize& size : {ShotSize{"wide", 1000, 760}, ShotSize{"narrow", 560, 760}}) {
        const QString sized = size.tagged(tag);
        {
            Host host(size.width, size.height);
            auto* account = new AccountSection(AccountContext::from(context));
            host.layout->addWidget(account);
            host.layout->addStretch();
            host.window.show();
            ok &= save(host.window, u"%1/account-section-%2.png"_s.arg(folder, sized));

            account->openAccountPrivacy();
            ok &= save(host.window, u"%1/account-privacy-%2.png"_s.arg(folder, sized));
            account->deleteAccount();
            ok &= save(host.window, u"%1/account-delete-warning-%2.png"_s.arg(folder, sized));
            if (auto* dialog = host.window.findChild<AccountDeletionDialog*>()) {
                dialog->findChild<QPushButton*>(u"next"_s)->click();
                dialog->confirmField()->setText(u"delete"_s);
                ok &= save(host.window, u"%1/account-delete-confirm-%2.png"_s.arg(folder, sized));
            }
            finishOverlays(host.window);

            auto editing = account->editProfile();
            ok &= save(host.window, u"%1/account-edit-profile-%2.png"_s.arg(folder, sized));
            finishOverlays(host.window);

            for (const auto& [name, check] :
                 {std::pair{"safe", LogoutCheck{LogoutCheck::Sync::On, 0}},
                  std::pair{"unsynced", LogoutCheck{LogoutCheck::Sync::Off, 1284}}}) {
                auto* dialog = new LogoutDialog([check]() -> QCoro::Task<LogoutCheck> { co_return check; });
                Overlay::open(&host.window, dialog, {.maxWidth = 520});
                ok &= save(host.window, u"%1/account-logout-%2-%3.png"_s.arg(folder, QString::fromLatin1(name), sized));
                finishOverlays(host.window);
            }
        }
        {
            // A deletion under way and one that failed, as the dialog alone shows them.
            Host host(size.width, size.height);
            host.window.show();
            auto* waiting = new AccountDeletionDialog([]() -> QCoro::Task<> {
                QTimer never; // the screenshot is taken while it waits
                never.start(std::chrono::hours(1));
                co_await never;
            });
            Overlay::open(&host.window, waiting, {.dismissible = false, .maxWidth = 440});
            auto deleting = waiting->executeDeletion();
            ok &= save(host.window, u"%1/account-delete-progress-%2.png"_s.arg(folder, sized));
        }
        {
            Host host(size.width, size.height);
            host.window.show();
            auto* failing = new AccountDeletionDialog([]() -> QCoro::Task<> {
                throw std::runtime_error("Account deletion failed");
                co_return;
            });
            Overlay::open(&host.window, failing, {.dismissible = false, .maxWidth = 440});
            failing->findChild<QPushButton*>(u"next"_s)->click();
            failing->confirmField()->setText(u"DELETE"_s);
            auto failed = failing->executeDeletion();
            ok &= save(host.window, u"%1/account-delete-failed-%2.png"_s.arg(folder, sized));
            finishOverlays(host.window);
        }
        {
            Host host(size.width, size.height);
            auto* devices = new DevicesSection(DevicesContext::from(context));
            host.layout->addWidget(devices);
            host.layout->addStretch();
            host.window.show();
            devices->showDevices(sampleDevices(now, zh));
            ok &= save(host.window, u"%1/devices-section-%2.png"_s.arg(folder, sized));
            const DeviceOverview other = devices->devices()->at(1);
            auto merging = devices->mergeDevice(other);
            ok &= save(host.window, u"%1/devices-merge-%2.png"_s.arg(folder, sized));
            finishOverlays(host.window);
            auto aliasing = devices->editAlias(other);
            ok &= save(host.window, u"%1/devices-alias-%2.png"_s.arg(folder, sized));
            finishOverlays(host.window);
            auto loggingOut = devices->remoteLogout(other);
            ok &= save(host.window, u"%1/devices-remote-logout-%2.png"_s.arg(folder, sized));
            finishOverlays(host.window);
            auto wiping = devices->remoteWipe(other);
            ok &= save(host.window, u"%1/devices-wipe-1-%2.png"_s.arg(folder, sized));
            if (auto* first = openForm(host.window))
                first->confirm();
            settle();
            settle();
            if (auto* second = openForm(host.window); second && second->field())
                second->field()->setText(other.displayName().left(4));
            ok &= save(host.window, u"%1/devices-wipe-2-%2.png"_s.arg(folder, sized));
            finishOverlays(host.window);
            devices->showDevices({});
            ok &= save(host.window, u"%1/devices-empty-%2.png"_s.arg(folder, sized));
        }
        {
            Host host(size.width, size.height);
            host.layout->setContentsMargins(0, 0, 0, 0);
            auto* history = new LoginHistoryView(DevicesContext::from(context));
            host.layout->addWidget(new SubPage(t(text::devices::kLoginHistory), history, false));
            host.window.show();
            history->showRecords(sampleLogins(now), true);
            ok &= save(host.window, u"%1/login-history-%2.png"_s.arg(folder, sized));
            history->showRecords({}, false);
            ok &= save(host.window, u"%1/login-history-empty-%2.png"_s.arg(folder, sized));
        }
        {
            Host host(size.width, size.height);
            auto* feedback = new FeedbackSection(FeedbackContext::from(context));
            host.layout->addWidget(feedback);
            host.layout->addStretch();
            host.window.show();
            ok &= save(host.window, u"%1/feedback-section-%2.png"_s.arg(folder, sized));
            feedback->descriptionField()->setPlainText(
                zh ? u"切换到深色模式后，设置页的一些文字看不清楚。"_s
                   : u"After switching to dark mode some texts on the settings page are hard to read."_s);
            ok &= save(host.window, u"%1/feedback-filled-%2.png"_s.arg(folder, sized));
        }
    }
    // Signed out: the sign-in offer.
    ProviderBase* profile = context.userProfile();
    context.setUserProfile(nullptr);
    {
        Host host(1000, 300);
        host.layout->addWidget(new AccountSection(AccountContext::from(context)));
        host.window.show();
        ok &= save(host.window, u"%1/account-signed-out-%2.png"_s.arg(folder, tag));
    }
    context.setUserProfile(profile);
    return ok;
}

} // namespace orvane
