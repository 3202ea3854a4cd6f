#include "app/main_window.h"
#include "app/tray_entry.h"
#include "app/unix_signal_watcher.h"
#include "build_settings.h"
#include "core/app_log_service.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QString::fromLatin1(orvane::build::kVersion));
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Orvane, a personal time tracker"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption minimized(QStringLiteral("minimized"), QStringLiteral("Start hidden in the tray."));
    parser.addOption(minimized);
    parser.process(app);

    orvane::AppLogService::logSystem(QStringLiteral("Application started"),
                                     {{QStringLiteral("version"), QApplication::applicationVersion()}});

    orvane::MainWindow window;
    auto* label = new QLabel(QStringLiteral("Orvane"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);

    const auto exit = [&window] {
        window.setExiting();
        QApplication::exit(0);
    };
    orvane::TrayEntry tray([&window] { window.showFromTray(); }, exit);
    window.setTrayAvailable(tray.init());
    orvane::UnixSignalWatcher signals;
    QObject::connect(&signals, &orvane::UnixSignalWatcher::exitRequested, exit);

    if (!parser.isSet(minimized))
        window.show();

    const int code = QApplication::exec();
    tray.dispose();
    orvane::AppLogService::waitForWrites();
    return code;
}
