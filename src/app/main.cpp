#include "app/app_context_hooks.h"
#include "app/background_startup.h"
#include "app/guarded_application.h"
#include "app/main_window.h"
#include "app/tracking_engine.h"
#include "app/tray_entry.h"
#include "app/unix_signal_watcher.h"
#include "build_settings.h"
#include "cloud/backend/backend_client.h"
#include "cloud/backend/backend_config.h"
#include "cloud/backend/file_secret_store.h"
#include "cloud/backend/keychain_secret_store.h"
#include "cloud/error_reporting/error_report_client.h"
#include "cloud/error_reporting/error_reporting_service.h"
#include "cloud/error_reporting/reported_error.h"
#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/device_id_service.h"
#include "core/spawn.h"
#include "core/sync_event_bus.h"
#include "platform/dbus/dbus_system_notifier.h"
#include "platform/x11/proc_process_controller.h"
#include "platform/x11/x11_desktop.h"
#include "store/sqlite_service.h"
#include "tracking/usage_aggregator.h"
#include "ui/providers/user_profile_state.h"
#include "ui/root/app_context.h"
#include "ui/root/orvane_app.h"
#include "ui/root/splash_view.h"

#include <QCommandLineParser>
#include <QStandardPaths>
#include <QTimer>

#include <QCoro/QCoroTask>

using namespace orvane;

namespace {

void describeApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(build::kVersion));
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

const QString kTaskContext = QStringLiteral("unawaited_task_uncaught");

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

    GuardedApplication app(argc, argv);
    describeApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    setUpParser(parser, minimized);
    parser.process(app);

    SystemClock clock;

    // Error reporting first, so that every later failure has somewhere to go.
    ErrorReportClient reportClient(ErrorReportClient::dsnFromBuildSettings(), QApplication::applicationVersion(),
                                   clock);
    ErrorReportingService errorReporting(reportClient);
    QCoro::waitFor(errorReporting.init());
    const auto report = [&errorReporting](const std::exception& error, const QString& context) {
        spawn(errorReporting.captureException(ReportedError::from(error), context), QStringLiteral("error_report"),
              [](const std::exception&, const QString&) {});
    };
    app.setFailureHook(report);
    setTaskFailureHook([report](const std::exception& error, const QString&) { report(error, kTaskContext); });

    MainWindow window;
    window.setCentralWidget(new SplashView);
    if (!parser.isSet(minimized)) {
        window.show();
        QCoreApplication::processEvents(); // paint the splash before the database opens
    }

    // The store opens before anything of the tracking engine exists.
    const QString deviceId = DeviceIdService::getDeviceId();
    SqliteService store(clock);
    X11Desktop desktop;
    ProcProcessController processes;
    TrackingEngine engine(clock, DesktopFacilities{desktop.foreground(), desktop.idle(), processes}, deviceId, store);
    AppLogService::logSystem(QStringLiteral("Application started"),
                             {{QStringLiteral("version"), QApplication::applicationVersion()},
                              {QStringLiteral("device"), deviceId}});

    SyncEventBus bus(clock);
    AppContext context(clock, store, engine.aggregator(), engine.persistor(), deviceId, engine.enforcer(), bus);
    context.setWsServer(&engine.wsServer());
    context.setErrorReportingService(&errorReporting);

    FileSecretStore fileSecrets(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    KeychainSecretStore secrets(QStringLiteral("Orvane"), fileSecrets);
    BackendClient backend(BackendConfig::fromBuildAndEnvironment(), secrets, clock);
    UserProfileState profile(backend);
    context.setBackendClient(&backend);
    context.setUserProfile(&profile);

    auto* root = new OrvaneApp(context, OrvaneApp::Host{[&window] { window.setExiting(); }});
    window.setCentralWidget(root); // replaces the splash

    TrayEntry tray([&window] { window.showFromTray(); }, [root] { root->realExit(); });
    window.setTrayAvailable(tray.init());
    UnixSignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &UnixSignalWatcher::exitRequested, root, &OrvaneApp::realExit);

    DbusSystemNotifier desktopNotifier;
    BackgroundStartup background(store, clock, backend, bus, deviceId, &desktopNotifier, &errorReporting, {},
                                 backgroundHooksFor(context));

    // After the first frame: tracking starts, then the root application's first-frame work, then the network.
    QTimer::singleShot(0, root, [&engine, root, &background] {
        engine.start();
        root->onFirstFrame();
        spawn(background.run(), QStringLiteral("background_startup"));
    });

    const int code = QApplication::exec();
    tray.dispose();
    AppLogService::waitForWrites();
    return code;
}
