// Renders the shell, the limit alert and the entry pages (sign-in, first-run guide, legal document) to PNG
// files for looking at: both languages, wide and narrow, light and dark.
// Usage: orvane-screenshots [output folder, default "screenshots"]
#include "cloud/backend/backend_client.h"
#include "cloud/backend/file_secret_store.h"
#include "core/clock.h"
#include "core/records/app_limit_notice.h"
#include "store/sqlite_service.h"
#include "store/store_options.h"
#include "ui/dialogs/app_limit_alert_dialog.h"
#include "ui/pages/auth/auth_flow.h"
#include "ui/pages/auth/login_page.h"
#include "ui/pages/auth/verification_waiting_view.h"
#include "ui/pages/legal/legal_document_cache.h"
#include "ui/pages/legal/legal_page.h"
#include "ui/pages/onboarding/onboarding_page.h"
#include "ui/providers/locale_notifier.h"
#include "ui/providers/theme_mode_notifier.h"
#include "ui/shell/app_shell.h"
#include "ui/style/app_theme.h"
#include "ui/text/language.h"

#include <QApplication>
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

                LegalPage legal(LegalDocumentKind::PrivacyPolicy, &backend, scratch.path());
                legal.resize(size.width, size.height);
                legal.show();
                ok &= save(legal, u"%1/legal-%2.png"_s.arg(folder, tag));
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
