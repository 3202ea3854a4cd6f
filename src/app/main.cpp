#include "app/analysis_steps.h"
#include "app/app_context_hooks.h"
#include "app/background_startup.h"
#include "app/display_loss_exit.h"
#include "app/display_platform.h"
#include "app/guarded_application.h"
#include "app/main_window.h"
#include "app/remote_service_adapters.h"
#include "app/single_instance.h"
#include "app/store_opening.h"
#include "app/sync_startup.h"
#include "app/tracking_engine.h"
#include "app/tray_entry.h"
#include "app/unix_signal_watcher.h"
#include "build_settings.h"
#include "cloud/analytics/analytics_service.h"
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
#include "core/change_bus.h"
#include "platform/dbus/dbus_system_notifier.h"
#include "platform/x11/proc_process_controller.h"
#include "platform/x11/x11_desktop.h"
#include "store/database_worker.h"
#include "tracking/usage_aggregator.h"
#include "ui/context/app_context.h"
#include "ui/providers/user_profile_state.h"
#include "ui/notices/damaged_store_bar.h"
#include "ui/notices/remote_features.h"
#include "ui/notices/wayland_session_bar.h"
#include "ui/root/orvane_app.h"
#include "ui/root/splash_view.h"
#include "ui/shell/full_app_bar.h"
#include "ui/text/bi.h"
#include "ui/text/language.h"

#include <QCommandLineParser>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <memory>

using namespace orvane;
using namespace Qt::StringLiterals;

namespace {

void describeApplication()
{
    QCoreApplication::setOrganizationName(u"Orvane"_s);
    QCoreApplication::setApplicationName(u"Orvane"_s);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(build::kVersion));
}

void setUpParser(QCommandLineParser& parser, const QCommandLineOption& minimized)
{
    parser.setApplicationDescription(u"Orvane, a personal time tracker"_s);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(minimized);
}

// The options that only print answer without a display.
bool asksForInformationOnly(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h" || arg == "--help-all" || arg == "--version" || arg == "-v")
            return true;
    }
    return false;
}

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void printLine(const QString& line)
{
    std::fputs((line + u'\n').toLocal8Bit().constData(), stderr);
}

const QString kTaskContext = u"unawaited_task_uncaught"_s;

// The long-lived services, built once the splash shows and destroyed after every widget that uses them. Members
// are built in the order written and destroyed in reverse: the backend client first, the store last.
struct Services {
    Services(const Clock& clock, QString deviceId) : deviceId(std::move(deviceId)), bus(clock), store(clock, bus) {}

    QString deviceId;
    ChangeBus bus;
    DatabaseWorker store; // its destruction runs the jobs still queued and closes the database
    X11Desktop desktop;
    ProcProcessController processes;
    std::unique_ptr<TrackingEngine> engine; // built once the store is open
    std::unique_ptr<AppContext> context;
    std::unique_ptr<FileSecretStore> fileSecrets;
    std::unique_ptr<KeychainSecretStore> secrets;
    std::unique_ptr<BackendClient> backend;
    std::unique_ptr<AnalysisSteps> analysis; // what the home page runs on demand
    std::unique_ptr<UserProfileState> profile;
    std::unique_ptr<SyncStartup> cloudSync;
    std::unique_ptr<AnalyticsService> analytics;
    DbusSystemNotifier notifier;
    std::unique_ptr<BackgroundStartup> background; // the network services, started after the first frame

    // Everything after the store, once it is open.
    void build(const Clock& clock, ErrorReportingService& errorReporting)
    {
        engine = std::make_unique<TrackingEngine>(
            clock, DesktopFacilities{desktop.foreground(), desktop.idle(), processes}, deviceId, store);
        context = std::make_unique<AppContext>(clock, store, engine->aggregator(), engine->persistor(), deviceId,
                                               engine->enforcer(), bus);
        context->setWsServer(&engine->wsServer());
        context->setErrorReportingService(&errorReporting);

        fileSecrets = std::make_unique<FileSecretStore>(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        secrets = std::make_unique<KeychainSecretStore>(u"Orvane"_s, *fileSecrets);
        backend = std::make_unique<BackendClient>(BackendConfig::fromBuildAndEnvironment(), *secrets, clock,
                                                  store.dataGeneration());
        analysis = std::make_unique<AnalysisSteps>(store, clock, *backend, &errorReporting);
        analysis->installInto(*context);
        profile = std::make_unique<UserProfileState>(*backend);
        analytics = std::make_unique<AnalyticsService>(*backend, clock, deviceId);
        context->setBackendClient(backend.get());
        context->setUserProfile(profile.get());
        cloudSync = std::make_unique<SyncStartup>(*context, *backend, clock, &errorReporting);
    }
};

// The database cannot be opened: say so and where, before the process ends. A SIGTERM or SIGINT closes the
// message; one that came before it leaves it out.
void showStoreFailure(const QString& text, UnixSignalWatcher& signalWatcher)
{
    if (signalWatcher.exitWasRequested())
        return;
    QMessageBox box(QMessageBox::Critical, u"Orvane"_s, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    QObject::connect(&signalWatcher, &UnixSignalWatcher::exitRequested, &box, &QMessageBox::reject);
    box.exec();
}

// A damaged database: true when the user chooses to set it aside and start a new file. A SIGTERM or SIGINT
// answers "Quit".
bool askToStartNewFile(const QString& text, UnixSignalWatcher& signalWatcher)
{
    if (signalWatcher.exitWasRequested())
        return false;
    QMessageBox box(QMessageBox::Critical, u"Orvane"_s, text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    // Enter and Escape quit, leaving everything as it is: setting the file aside takes a deliberate choice.
    QPushButton* quit = box.addButton(t(Bi{u"Quit", u"退出"}), QMessageBox::RejectRole);
    QPushButton* startNew = box.addButton(t(Bi{u"Start a new file", u"新建文件"}), QMessageBox::AcceptRole);
    box.setDefaultButton(quit);
    box.setEscapeButton(quit);
    QTimer::singleShot(0, quit, qOverload<>(&QWidget::setFocus));
    QObject::connect(&signalWatcher, &UnixSignalWatcher::exitRequested, &box, &QMessageBox::reject);
    box.exec();
    return box.clickedButton() == startNew;
}

} // namespace

int main(int argc, char* argv[])
{
    // ---- Command line
    const QCommandLineOption minimized(u"minimized"_s, u"Start hidden in the tray."_s);
    if (asksForInformationOnly(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // --help-all lists the interface's own options too
        QApplication app(argc, argv);
        describeApplication();
        QCommandLineParser parser;
        setUpParser(parser, minimized);
        parser.process(app); // prints and exits
        return 0;
    }

    // From here on a SIGTERM or SIGINT ends the program cleanly, once start-up has got far enough.
    UnixSignalWatcher::catchSignals();
    // A display that goes away ends the program at once, after what the exit cannot do without.
    DisplayLossExit::setFinish([] {
        AppLogService::waitForWrites();
        return UnixSignalWatcher::signalReceived() ? 0 : 1;
    });
    // Until the stored language is read, texts follow the system's.
    setActiveLanguage(resolveLanguage(QString(), QLocale::system().uiLanguages()));

    const DisplayChoice display = chooseDisplay(QProcessEnvironment::systemEnvironment(), argumentsOf(argc, argv));
    if (!display.error.isEmpty()) {
        printLine(display.error);
        return 1;
    }
    if (!display.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", display.platform);
    GuardedApplication app(argc, argv);
    if (!display.platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM"); // programs started from here choose their own
    UnixSignalWatcher signalWatcher;
    describeApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    setUpParser(parser, minimized);
    parser.process(app);

    // ---- One instance per user: a second start brings the running one's window forward and ends.
    SingleInstance instance(SingleInstance::defaultFolder());
    switch (instance.claim()) {
    case SingleInstance::Claim::First:
        break;
    case SingleInstance::Claim::HandedOver:
        AppLogService::waitForWrites();
        return 0;
    case SingleInstance::Claim::NoAnswer:
        AppLogService::waitForWrites();
        return 1;
    }
    if (display.waylandSession) {
        printLine(WaylandSessionBar::text());
        AppLogService::logSystem(u"Wayland session: running on XWayland, native Wayland windows are not seen"_s);
    }

    SystemClock clock;

    // ---- Error reporting first, so that every later failure has somewhere to go.
    ErrorReportClient reportClient(ErrorReportClient::dsnFromBuildSettings(), QApplication::applicationVersion(),
                                   clock);
    ErrorReportingService errorReporting(reportClient);
    QCoro::waitFor(errorReporting.init());
    const auto report = [&errorReporting](const std::exception& error, const QString& context) {
        spawn(errorReporting.captureException(ReportedError::from(error), context), u"error_report"_s,
              [](const std::exception&, const QString&) {});
    };
    app.setFailureHook(report);
    setTaskFailureHook([report](const std::exception& error, const QString&) { report(error, kTaskContext); });

    // ---- Services. Declared before the window, so that they outlive it and every widget in it.
    std::unique_ptr<Services> services;

    // ---- The window with its splash, painted before the database opens.
    MainWindow window;
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &MainWindow::showFromTray);
    auto* splash = new SplashView;
    window.setCentralWidget(splash);
    if (!parser.isSet(minimized)) {
        window.show();
        QCoreApplication::processEvents();
    }

    // ---- The store opens before anything of the tracking engine exists.
    services = std::make_unique<Services>(clock, DeviceIdService::getDeviceId());
    LeftNewFile leftNewFile; // said on the damaged-file bar once the interface shows
    StoreOpeningSteps openingSteps{.rebuilding = [splash] { splash->showRebuilding(); },
                                   .leftNewFile = [&leftNewFile](const LeftNewFile& left) { leftNewFile = left; }};
    std::optional<StoreOpenFailure> failure = QCoro::waitFor(openLocalStore(services->store, clock, openingSteps));
    bool failureShown = false; // a damaged file's question already said why, and "Quit" was the answer
    if (failure && failure->fault == StoreFault::Damaged) {
        if (askToStartNewFile(failure->text, signalWatcher))
            failure = QCoro::waitFor(openNewStoreFile(services->store));
        else
            failureShown = true;
    }
    if (failure) {
        QObject::disconnect(&instance, nullptr, &window, nullptr); // a later start finds only the message
        window.hide();
        if (!failureShown)
            showStoreFailure(failure->text, signalWatcher);
        return 1;
    }
    services->build(clock, errorReporting);
    QCoro::waitFor(services->context->waitForStoredPreferences()); // the first frame has the stored theme and language
    AppLogService::logSystem(u"Application started"_s, {{u"version"_s, QApplication::applicationVersion()},
                                                       {u"device"_s, services->deviceId}});
    TrackingEngine& engine = *services->engine;

    // ---- The interface: the root application replaces the splash.
    auto* root = new OrvaneApp(*services->context,
                               OrvaneApp::Host{.allowClose = [&window] { window.setExiting(); },
                                               .stopTracking = [&engine] { engine.stop(); },
                                               .waylandSession = display.waylandSession});
    window.setCentralWidget(root);
    root->damagedStoreBar()->showLeftNewFile(leftNewFile);
    auto* titleBar = new FullAppBar(*services->context, [root](QWidget* page) { root->pushPage(page); });
    QObject::connect(titleBar, &FullAppBar::updateRequested, &root->remoteFeatures(),
                     &RemoteFeatures::openUpdateDialog);
    window.setMenuWidget(titleBar);

    TrayEntry tray([&window] { window.showFromTray(); }, [root] { root->realExit(); });
    window.setTrayAvailable(tray.init());
    QObject::connect(&signalWatcher, &UnixSignalWatcher::exitRequested, root, &OrvaneApp::exitUnattended);
    DisplayLossExit::setFinish([&engine, root] {
        AppLogService::logSystem(u"Display connection lost, exiting"_s);
        engine.stop(); // the open segment goes to the database, unless an exit under way did that already
        AppLogService::waitForWrites();
        return root->isExiting() || UnixSignalWatcher::signalReceived() ? 0 : 1;
    });
    if (signalWatcher.exitWasRequested()) // during start-up: the exit runs first thing on the event loop
        QMetaObject::invokeMethod(root, &OrvaneApp::exitUnattended, Qt::QueuedConnection);

    // ---- After the first frame: tracking starts, then the root application's first-frame work. An exit asked
    // for before this runs has already stopped everything.
    services->background = std::make_unique<BackgroundStartup>(
        services->store, clock, *services->backend, services->deviceId, &services->notifier,
        &errorReporting,
        remoteServiceFactories(*services->context, *services->backend, clock, *services->analytics,
                               root->remoteFeatures().config()),
        backgroundHooksFor(*services->context));

    QTimer::singleShot(0, root, [&engine, root, &services] {
        if (root->isExiting())
            return;
        engine.start();
        root->onFirstFrame();
        spawn(services->background->run(), u"background_startup"_s);
    });

    const int code = QApplication::exec();
    DisplayLossExit::setFinish([code] { // the engine and the window go from here on
        AppLogService::waitForWrites();
        return code;
    });
    services->context->setAnalytics(nullptr); // it goes before the context
    tray.dispose();
    AppLogService::waitForWrites();
    return code;
}
