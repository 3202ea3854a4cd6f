#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QStackedLayout;

namespace orvane {

class AppContext;
class AppShell;
class DamagedStoreBar;
class LanguageSwitcher;
class RemoteFeatures;
class SessionExpiredBar;
class TrackingStorageBar;
class UnsavedActivityForm;
struct AppLimitNotice;

// The root of the interface: the first-run gate in front of the five-destination shell, the stored theme and
// language, the alerts for limit notices, the process-wide hooks, and the one way out of the program.
class OrvaneApp final : public QWidget {
    Q_OBJECT
public:
    // What the root needs of the window it lives in and of the process.
    struct Host {
        std::function<void()> allowClose;       // the window's close button stops hiding it
        std::function<void(int code)> exit = {}; // ends the event loop; QCoreApplication::exit when empty
        std::function<void()> stopTracking = {}; // stops tracking with its last segment written
        bool waylandSession = false;             // a bar says what tracking cannot see there
    };

    OrvaneApp(AppContext& context, Host host, QWidget* parent = nullptr);
    ~OrvaneApp() override;

    // Runs once the window has shown its first frame: starts reading the first-run flag (the loading view shows
    // until it arrives) and subscribes to limit notices and to the context's session expiry.
    void onFirstFrame();

    // The tray's exit item: at most once per process. Stops tracking with its last segment written, then ends
    // the event loop with code 0. Activity that could not be kept anywhere is not dropped without the user's
    // choice: a dialog says how much and waits for another try or for quitting anyway.
    void realExit();
    // SIGTERM and SIGINT: the session or the terminal ends the program, and nobody may be there to answer. The
    // same exit, but activity that could not be kept anywhere is logged and dropped instead of asked about; a
    // question already open gets one more try first, then goes.
    void exitUnattended();
    bool isExiting() const { return m_exiting; }

    // Shows a page over everything else until it is deleted; then what was showing returns. A page pushed while it
    // is open already is brought forward.
    void pushPage(QWidget* page);
    // The sign-in page, closed when a sign-in succeeds or the user goes back.
    void openLoginPage();
    QWidget* currentPage() const;
    SessionExpiredBar* sessionExpiredBar() const { return m_sessionExpired; }
    TrackingStorageBar* trackingStorageBar() const { return m_trackingStorage; }
    DamagedStoreBar* damagedStoreBar() const { return m_damagedStore; }

    std::optional<bool> onboardingCompleted() const { return m_onboardingCompleted; }
    AppShell* shell() const { return m_shell; }
    RemoteFeatures& remoteFeatures() const { return *m_remote; }

signals:
    void limitAlertShown(QWidget* dialog);

private:
    QCoro::Task<> checkOnboarding();
    QCoro::Task<> askAboutUnsavedActivity();
    void dropUnsavedActivity();
    void finishExit();
    void showHome();
    void showLimitDialog(const AppLimitNotice& notice);
    void applyTheme();
    void showSessionExpired(); // while nobody is signed in
    void onApplicationStateChanged(Qt::ApplicationState state);

    AppContext& m_context;
    Host m_host;
    QStackedLayout* m_stack;
    QList<QPointer<QWidget>> m_pushed; // open pages, the one shown last at the end
    QWidget* m_loading;
    QWidget* m_onboarding = nullptr;
    SessionExpiredBar* m_sessionExpired;
    TrackingStorageBar* m_trackingStorage;
    DamagedStoreBar* m_damagedStore;
    AppShell* m_shell = nullptr;
    LanguageSwitcher* m_languageSwitcher;
    RemoteFeatures* m_remote;
    std::optional<bool> m_onboardingCompleted;
    bool m_exiting = false;
    bool m_unattended = false;                   // the exit may ask nobody
    QPointer<UnsavedActivityForm> m_unsavedQuestion; // open while the exit asks about activity it cannot keep
    bool m_firstFrameDone = false;
};

} // namespace orvane
