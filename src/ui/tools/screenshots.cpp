// Renders the shell and the limit alert to PNG files for looking at: every destination, both languages,
// wide and narrow, light and dark. Usage: orvane-screenshots [output folder, default "screenshots"]
#include "core/records/app_limit_notice.h"
#include "ui/dialogs/app_limit_alert_dialog.h"
#include "ui/shell/app_shell.h"
#include "ui/style/app_theme.h"
#include "ui/text/language.h"

#include <QApplication>
#include <QDir>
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

    bool ok = true;
    for (const Language language : {Language::English, Language::Chinese}) {
        setActiveLanguage(language);
        const QString lang = language == Language::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
        for (const bool dark : {false, true}) {
            AppTheme::apply(app, dark);
            const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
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
            for (const AppLimitNotice& notice : notices) {
                AppLimitAlertDialog dialog(notice, notice.appKey);
                dialog.show();
                ok &= save(dialog, QStringLiteral("%1/limit-alert-%2-%3-%4.png").arg(folder, notice.type, theme, lang));
            }
        }
    }
    return ok ? 0 : 1;
}
