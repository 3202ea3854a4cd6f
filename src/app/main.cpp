#include "app/main_window.h"
#include "app/tray_entry.h"
#include "app/unix_signal_watcher.h"
#include "build_settings.h"
#include "core/app_log_service.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>

namespace {

void describeApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(orvane::build::kVersion));
}

void setUpParser(QCommandLineParser& parser, const QCommandLineOption& minimized)
{
    parser.setApplicationDescription(QStringLiteral("Orvane, a personal time tracker"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(minimized);
}

// --help and --version answer without a display.
bool asksForInformationOnly(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h" || arg == "--version" || arg == "-v")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    const QCommandLineOption minimized(QStringLiteral("minimized"), QStringLiteral("Start hidden in the tray."));
    if (asksForInformationOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        describeApplication();
        QCommandLineParser parser;
        setUpParser(parser, minimized);
        parser.process(app); // prints and exits
        return 0;
    }

    QApplication app(argc, argv);
    describeApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    setUpParser(parser, minimized);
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
    orvane::UnixSignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &orvane::UnixSignalWatcher::exitRequested, exit);

    if (!parser.isSet(minimized))
        window.show();

    const int code = QApplication::exec();
    tray.dispose();
    orvane::AppLogService::waitForWrites();
    return code;
}
