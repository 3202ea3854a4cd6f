// Renders the shell, the limit alert and the entry pages (sign-in, first-run guide, legal document) to PNG
// files for looking at: both languages, wide and narrow, light and dark.
// Usage: orvane-screenshots [output folder, default "screenshots"]; ORVANE_SCREENSHOTS_TASKS_ONLY=1 renders only the
// task page.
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
#include "ui/tools/task_screenshots.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

using namespace orvane;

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
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);

    struct Size {
        const char* name;
        int width;
        int height;
    };
    const Size sizes[] = {{"wide", 1280, 800}, {"narrow", 700, 800}};
    const AppLimitNotice notices[] = {
        {QStringLiteral("warning"), QStringLiteral("code"), 50, 10},
        {QStringLiteral("limit"), QStringLiteral("category:entertainment"), 125, 0},
        {QStringLiteral("time_window"), QStringLiteral("www.example.com"), 0, 0},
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
    BackendClient backend(BackendConfig::make(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("key")), secrets,
                          clock);
    const LegalDocumentCache legalCache(scratch.path());
    for (const Language language : {Language::English, Language::Chinese}) {
        legalCache.write(LegalDocumentKind::PrivacyPolicy, language,
                         {language == Language::Chinese ? QStringLiteral("隐私政策") : QStringLiteral("Privacy Policy"),
                          QStringLiteral("# Privacy Policy\n\nOrvane keeps your usage data **on this device**. "
                                         "With cloud sync on, the synced tables go to your account.\n\n"
                                         "## What we collect\n\n- Application and website names\n- Time spent\n\n"
                                         "Questions: [contact us](https://example.com/contact). <b>raw html</b>"),
                          QStringLiteral("1.2")});
    }

    bool ok = true;
    for (const Language language : {Language::English, Language::Chinese}) {
        setActiveLanguage(language);
        const QString lang = language == Language::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
        for (const bool dark : {false, true}) {
            AppTheme::apply(app, dark);
            const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
            if (qEnvironmentVariableIsSet("ORVANE_SCREENSHOTS_TASKS_ONLY")) { // quicker while working on that page
                ok &= renderTaskPages(folder, theme + QLatin1Char('-') + lang);
                continue;
            }
            for (const Size& size : sizes) {
                AppShell shell;
                shell.resize(size.width, size.height);
                shell.show();
                for (int index = 0; index < 5; ++index) {
                    shell.selectDestination(index);
                    const QString page = QString::fromLatin1(shellDestinations()[index].pageViewName);
                    ok &= save(shell, QStringLiteral("%1/shell-%2-%3-%4-%5.png")
                                          .arg(folder, page, QString::fromLatin1(size.name), theme, lang));
                }
            }
            for (const Size& size : sizes) {
                const QString tag = QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(size.name), theme, lang);
                LoginPage login(&backend, clock, nullptr);
                login.resize(size.width, size.height);
                login.show();
                ok &= save(login, QStringLiteral("%1/login-form-%2.png").arg(folder, tag));
                login.emailField()->setText(QStringLiteral("ann@example"));
                login.signInButton()->click();
                ok &= save(login, QStringLiteral("%1/login-error-%2.png").arg(folder, tag));

                VerificationWaitingView waiting;
                waiting.setEmail(QStringLiteral("ann@example.com"));
                waiting.resize(420, 520);
                waiting.show();
                ok &= save(waiting, QStringLiteral("%1/login-waiting-%2.png").arg(folder, tag));

                OnboardingPage guide({store, locale, themeMode, &backend, clock}, [] {});
                guide.resize(size.width, size.height);
                guide.show();
                for (int step = 0; step < OnboardingPage::kStepCount; ++step) {
                    guide.goToStep(step);
                    ok &= save(guide, QStringLiteral("%1/onboarding-step%2-%3.png").arg(folder, QString::number(step), tag));
                }

                LegalPage legal(LegalDocumentKind::PrivacyPolicy, &backend, scratch.path());
                legal.resize(size.width, size.height);
                legal.show();
                ok &= save(legal, QStringLiteral("%1/legal-%2.png").arg(folder, tag));
            }
            ok &= renderTaskPages(folder, theme + QLatin1Char('-') + lang);
            for (const AppLimitNotice& notice : notices) {
                AppLimitAlertDialog dialog(notice, notice.appKey);
                dialog.show();
                ok &= save(dialog, QStringLiteral("%1/limit-alert-%2-%3-%4.png").arg(folder, notice.type, theme, lang));
            }
        }
    }
    return ok ? 0 : 1;
}
