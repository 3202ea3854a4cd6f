// Renders the shell, the limit alert, the notice banner and dialogs, the update dialog and the entry pages (sign-in, first-run guide, legal document) to PNG
// files for looking at: both languages, wide and narrow, light and dark.
// Usage: orvane-screenshots [output folder, default "screenshots"]
#include "cloud/backend/backend_client.h"
#include "cloud/backend/file_secret_store.h"
#include "core/clock.h"
#include "core/records/app_limit_notice.h"
#include "store/sqlite_service.h"
#include "store/store_options.h"
#include "ui/dialogs/app_limit_alert_dialog.h"
#include "ui/dialogs/app_update_dialog.h"
#include "ui/kit/overlay.h"
#include "ui/kit/url_opener.h"
#include "ui/notices/notice_banner.h"
#include "ui/notices/notice_controller.h"
#include "ui/notices/notice_dialogs.h"
#include "ui/notices/remote_config_controller.h"
#include "ui/pages/auth/auth_flow.h"
#include "ui/pages/auth/consent_row.h"
#include "ui/pages/auth/login_page.h"
#include "ui/pages/auth/verification_waiting_view.h"
#include "ui/pages/legal/legal_document_cache.h"
#include "ui/pages/legal/legal_page.h"
#include "ui/pages/onboarding/choice_button.h"
#include "ui/pages/onboarding/onboarding_page.h"
#include "ui/pages/onboarding/scenario_step.h"
#include "ui/providers/locale_notifier.h"
#include "ui/providers/theme_mode_notifier.h"
#include "ui/shell/app_shell.h"
#include "ui/style/app_theme.h"
#include "ui/text/language.h"

#include <QApplication>
#include <QCoroTimer>
#include <QTimer>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

using namespace orvane;

using namespace Qt::StringLiterals;

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

bool save(QWidget& widget, const QString& path)
{
    settle();
    const bool ok = widget.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << Qt::endl;
    return ok;
}

Notice makeNotice(const QString& id, NoticeType type, const QString& title, const QString& body, bool dismissible,
                  std::optional<QString> actionLabel = {})
{
    Notice notice;
    notice.id = id;
    notice.type = type;
    notice.title = title;
    notice.body = body;
    notice.isDismissible = dismissible;
    if (actionLabel) {
        notice.actionUrl = u"https://example.com/notice"_s;
        notice.actionLabel = actionLabel;
    }
    return notice;
}

// An update dialog brought to a state by a download that reports, finishes or fails as told.
AppUpdateDialog::Actions previewActions(AppUpdateDialog::State state)
{
    AppUpdateDialog::Actions actions;
    actions.canDownload = true;
    actions.download = [state](QString, std::function<void(double)> progress) -> QCoro::Task<QString> {
        return [](AppUpdateDialog::State wanted, std::function<void(double)> report) -> QCoro::Task<QString> {
            if (wanted == AppUpdateDialog::State::Error)
                throw std::runtime_error("The update's signature is not valid; the download was discarded");
            if (wanted == AppUpdateDialog::State::Downloading) {
                report(0.42);
                QTimer never;
                never.start(3'600'000);
                co_await never;
            }
            co_return u"/tmp/orvane-update.tar.gz"_s;
        }(state, progress);
    };
    return actions;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"screenshots"_s;
    QDir().mkpath(folder);

    struct Size {
        const char* name;
        int width;
        int height;
    };
    const Size sizes[] = {{"wide", 1280, 800}, {"narrow", 700, 800}};
    const AppLimitNotice notices[] = {
        {u"warning"_s, u"code"_s, 50, 10},
        {u"limit"_s, u"category:entertainment"_s, 125, 0},
        {u"time_window"_s, u"www.example.com"_s, 0, 0},
    };

    // The entry pages read and write settings and caches: keep them away from the real user's files.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir scratch;
    SystemClock clock;
    StoreOptions storeOptions;
    storeOptions.dataFolder = scratch.path();
    SqliteService store(clock, storeOptions);
    LocaleNotifier locale(store);
    ThemeModeNotifier themeMode(store);
    FileSecretStore secrets(scratch.path());
    // Pointed nowhere: the pages are only shown, nothing is sent.
    BackendClient backend(BackendConfig::make(u"http://127.0.0.1:9"_s, u"key"_s), secrets,
                          clock);
    const LegalDocumentCache legalCache(scratch.path());
    for (const Language language : {Language::English, Language::Chinese}) {
        legalCache.write(LegalDocumentKind::PrivacyPolicy, language,
                         {language == Language::Chinese ? u"隐私政策"_s : u"Privacy Policy"_s,
                          u"# Privacy Policy\n\nOrvane keeps your usage data **on this device**. "
                           "With cloud sync on, the synced tables go to your account.\n\n"
                           "## What we collect\n\n- Application and website names\n- Time spent\n\n"
                           "Questions: [contact us](https://example.com/contact). <b>raw html</b>"_s,
                          u"1.2"_s});
    }

    bool ok = true;
    for (const Language language : {Language::English, Language::Chinese}) {
        setActiveLanguage(language);
        const QString lang = language == Language::Chinese ? u"zh"_s : u"en"_s;
        for (const bool dark : {false, true}) {
            AppTheme::apply(app, dark);
            const QString theme = dark ? u"dark"_s : u"light"_s;
            for (const Size& size : sizes) {
                AppShell shell;
                shell.resize(size.width, size.height);
                shell.show();
                for (int index = 0; index < 5; ++index) {
                    shell.selectDestination(index);
                    const QString page = QString::fromLatin1(shellDestinations()[index].pageViewName);
                    ok &= save(shell, u"%1/shell-%2-%3-%4-%5.png"_s
                                          .arg(folder, page, QString::fromLatin1(size.name), theme, lang));
                }
            }
            for (const Size& size : sizes) {
                const QString tag = u"%1-%2-%3"_s.arg(QString::fromLatin1(size.name), theme, lang);
                LoginPage login(&backend, clock, nullptr);
                login.resize(size.width, size.height);
                login.show();
                ok &= save(login, u"%1/login-form-%2.png"_s.arg(folder, tag));
                login.consent()->setChecked(true);
                ok &= save(*login.consent(), u"%1/login-consent-ticked-%2.png"_s.arg(folder, tag));
                login.emailField()->setText(u"ann@example"_s);
                login.signInButton()->click();
                ok &= save(login, u"%1/login-error-%2.png"_s.arg(folder, tag));

                VerificationWaitingView waiting;
                waiting.setEmail(u"ann@example.com"_s);
                waiting.resize(420, 520);
                waiting.show();
                ok &= save(waiting, u"%1/login-waiting-%2.png"_s.arg(folder, tag));

                OnboardingPage guide({store, locale, themeMode, &backend, clock}, [] {});
                guide.resize(size.width, size.height);
                guide.show();
                for (int step = 0; step < OnboardingPage::kStepCount; ++step) {
                    guide.goToStep(step);
                    ok &= save(guide, u"%1/onboarding-step%2-%3.png"_s.arg(folder, QString::number(step), tag));
                }
                // One card picked, then another: only the last one is highlighted.
                guide.goToStep(1);
                guide.scenarioStep()->card(u"worker"_s)->click();
                guide.goToStep(1);
                guide.scenarioStep()->card(u"student"_s)->click();
                guide.goToStep(1);
                ok &= save(guide, u"%1/onboarding-scenario-picked-again-%2.png"_s.arg(folder, tag));

                LegalPage legal(LegalDocumentKind::PrivacyPolicy, &backend, scratch.path());
                legal.resize(size.width, size.height);
                legal.show();
                ok &= save(legal, u"%1/legal-%2.png"_s.arg(folder, tag));
            }
            const bool zh = language == Language::Chinese;
            {
                RemoteConfigController config([] { return static_cast<BackendClient*>(nullptr); });
                NoticeController controller([] { return static_cast<BackendClient*>(nullptr); }, config, clock);
                NoticeBanner banner(controller, DesktopUrlOpener::instance());
                banner.showNotices(
                    {makeNotice(u"_maintenance"_s, NoticeType::maintenance, zh ? u"系统维护中"_s : u"System Maintenance"_s,
                                zh ? u"系统正在维护中，部分功能可能暂时不可用。"_s
                                   : u"System is under maintenance. Some features may be temporarily unavailable."_s,
                                false),
                     makeNotice(u"a"_s, NoticeType::announcement, zh ? u"新功能上线"_s : u"New: weekly reports"_s,
                                zh ? u"每周报告现已推出，打开洞察页查看。这是一段很长的说明文字，用来检查两行之后是否会以省略号截断显示。"_s
                                   : u"Weekly reports are here. Open the insights page to see yours. This is a long "
                                     u"text to check that the body is cut after two lines with an ellipsis at the end "
                                     u"of the second line, however wide the window is."_s,
                                true, zh ? u"查看"_s : u"Read more"_s),
                     makeNotice(u"t"_s, NoticeType::tip, zh ? u"小提示"_s : u"Tip"_s,
                                zh ? u"按住 Ctrl 滚动可以缩放时间轴。"_s : u"Hold Ctrl and scroll to zoom the timeline."_s,
                                true)});
                for (const Size& size : sizes) {
                    banner.show();
                    banner.resize(size.width, banner.heightForWidth(size.width));
                    ok &= save(banner, u"%1/notice-banner-%2-%3-%4.png"_s.arg(folder, QString::fromLatin1(size.name),
                                                                          theme, lang));
                }
            }
            {
                Notice upgrade = makeNotice(u"_forced_upgrade"_s, NoticeType::forcedUpgrade,
                                            zh ? u"需要更新"_s : u"Update Required"_s,
                                            zh ? u"您的版本过旧（v1.0.0），请更新到最新版本以继续使用。"_s
                                               : u"Your version (v1.0.0) is outdated. Please update to the latest version."_s,
                                            false, zh ? u"立即更新"_s : u"Update Now"_s);
                // Each dialog in its overlay over an empty window, as the app shows it.
                const auto shoot = [&](QWidget* content, bool dismissible, const QString& name) {
                    QWidget window;
                    window.resize(900, 640);
                    window.show();
                    Overlay* overlay = Overlay::open(&window, content, {.dismissible = dismissible});
                    ok &= save(window, u"%1/%2-%3-%4.png"_s.arg(folder, name, theme, lang));
                    overlay->finish();
                    settle();
                };
                shoot(new ForcedUpgradeDialog(upgrade, DesktopUrlOpener::instance()), false, u"forced-upgrade"_s);
                upgrade.actionUrl.reset();
                shoot(new ForcedUpgradeDialog(upgrade, DesktopUrlOpener::instance()), false,
                      u"forced-upgrade-nourl"_s);

                const Notice whatsNew = makeNotice(
                    u"w"_s, NoticeType::whatsNew, zh ? u"1.5 版更新内容"_s : u"What's new in 1.5"_s,
                    zh ? u"## 亮点\n\n- **每周报告**：一目了然\n- 更快的同步\n\n<b>原始 HTML</b> 以文字显示。"_s
                       : u"## Highlights\n\n- **Weekly reports** at a glance\n- Faster sync\n\n"
                         u"<b>raw html</b> stays text. [Release notes](https://example.com/notes)"_s,
                    true);
                shoot(new WhatsNewDialog(whatsNew, {}, DesktopUrlOpener::instance()), true, u"whats-new"_s);
            }
            for (const auto& [state, name] : {std::pair{AppUpdateDialog::State::Idle, "idle"},
                                              std::pair{AppUpdateDialog::State::Downloading, "downloading"},
                                              std::pair{AppUpdateDialog::State::Done, "done"},
                                              std::pair{AppUpdateDialog::State::Error, "error"}}) {
                QWidget window;
                window.resize(900, 640);
                window.show();
                auto* update = new AppUpdateDialog(u"https://example.com/orvane.tar.gz"_s, u"1.5.0"_s,
                                                   previewActions(state));
                Overlay* overlay = Overlay::open(&window, update, {});
                if (state != AppUpdateDialog::State::Idle)
                    update->findChild<QPushButton*>(u"updateNowButton"_s)->click();
                ok &= save(window, u"%1/update-dialog-%2-%3-%4.png"_s.arg(folder, QString::fromLatin1(name), theme, lang));
                overlay->finish(); // a download still waiting drops its result
                settle();
            }
            for (const AppLimitNotice& notice : notices) {
                AppLimitAlertDialog dialog(notice, notice.appKey);
                dialog.show();
                ok &= save(dialog, u"%1/limit-alert-%2-%3-%4.png"_s.arg(folder, notice.type, theme, lang));
            }
        }
    }
    return ok ? 0 : 1;
}
