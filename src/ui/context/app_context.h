#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class AnalyticsService;
class AppLimitEnforcer;
class BackendClient;
class Clock;
class ErrorReportingService;
class LocalWsServer;
class LocaleNotifier;
class DatabaseWorker;
class SyncControls;
class ChangeBus;
class SyncService;
class SyncStatus;
class ProviderBase;
class RecentValues;
class RemoteUpdates;
class ThemeModeNotifier;
class UsageAggregator;
class UsagePersistor;

// An optional update newer than the running version.
struct UpdateInfo {
    QString version;
    QString url; // never empty
};

// The one place that holds the long-lived services for the interface. Start-up fills the services that exist
// before the window (the constructor's arguments) and the holders right after; services built later by the
// background start-up are set into their holders when they exist, and every caller checks for them.
class AppContext final : public QObject {
    Q_OBJECT
public:
    AppContext(const Clock& clock, DatabaseWorker& store, UsageAggregator& aggregator, UsagePersistor& persistor,
               QString deviceId, AppLimitEnforcer& enforcer, ChangeBus& bus, QObject* parent = nullptr);
    ~AppContext() override;

    const Clock& clock() const { return m_clock; }
    // The database worker: every store operation is a job on it.
    DatabaseWorker& store() const { return m_store; }
    UsageAggregator& usageAggregator() const { return m_aggregator; }
    UsagePersistor& usagePersistor() const { return m_persistor; }
    const QString& initialDeviceId() const { return m_deviceId; }
    AppLimitEnforcer& appLimitEnforcer() const { return m_enforcer; }
    ChangeBus& changeBus() const { return m_bus; }
    ThemeModeNotifier& themeMode() const { return *m_theme; }
    LocaleNotifier& locale() const { return *m_locale; }
    // What the pages showed last, for their next visit.
    RecentValues& recentValues() const { return *m_recent; }
    // Resumes once the stored theme and language were read; start-up awaits it before building the window so
    // that the first frame already shows them.
    QCoro::Task<> waitForStoredPreferences();

    LocalWsServer* wsServer() const { return m_wsServer; }
    void setWsServer(LocalWsServer* server);
    ErrorReportingService* errorReportingService() const { return m_errorReporting; }
    void setErrorReportingService(ErrorReportingService* service);
    // The hosted backend's client, set by start-up once it exists; the signed-in user's profile state.
    BackendClient* backendClient() const { return m_backendClient; }
    void setBackendClient(BackendClient* client) { m_backendClient = client; }
    ProviderBase* userProfile() const { return m_userProfile; }
    void setUserProfile(ProviderBase* profile) { m_userProfile = profile; }
    // The cloud sync service, set by start-up once the backend client exists; null in a fully local app.
    SyncService* syncService() const { return m_syncService; }
    void setSyncService(SyncService* service);
    // Set by start-up once they exist: usage analytics, and what the remote configuration steers of sync.
    AnalyticsService* analytics() const { return m_analytics; }
    void setAnalytics(AnalyticsService* analytics) { m_analytics = analytics; }
    SyncControls* syncControls() const { return m_syncControls; }
    void setSyncControls(SyncControls* controls) { m_syncControls = controls; }
    // The full sync's progress and last failure, set by start-up once the sync service exists.
    SyncStatus* syncStatus() const { return m_syncStatus; }
    void setSyncStatus(SyncStatus* status);
    // The remote configuration and the update dialog; set by the root application, null before and after it.
    RemoteUpdates* remoteUpdates() const { return m_remoteUpdates; }
    void setRemoteUpdates(RemoteUpdates* updates) { m_remoteUpdates = updates; }
    const std::optional<UpdateInfo>& availableUpdate() const { return m_availableUpdate; }
    void setAvailableUpdate(std::optional<UpdateInfo> update);

    // Process-wide events for the interface. Whoever notices them announces them here; the root application
    // and the pages listen to the signals. A sign-out the user asked for is marked first, so that the session
    // ending with it is not announced as an expiry.
    void announceSessionExpired();
    // A session has expired during this run (announced perhaps before any window listened).
    bool sessionExpiredSeen() const { return m_sessionExpiredSeen; }
    void announceBackendReady();
    void setUserInitiatedSignOut(bool initiated) { m_userInitiatedSignOut = initiated; }
    bool userInitiatedSignOut() const { return m_userInitiatedSignOut; }

    // The home page's tracking pause (kept while the page comes and goes) and the analysis steps it offers once
    // start-up has set them.
    bool trackingPausedFromHome = false;
    std::function<QCoro::Task<>(QDateTime day)> regenerateActivityBlocks;
    std::function<QCoro::Task<>()> categorizeApps;
    std::function<void()> openReportsPage;
    // Set by the root application: asks whether another account may replace the local data (true deletes it).
    std::function<QCoro::Task<bool>()> confirmAccountSwitch;

signals:
    void wsServerChanged();
    void errorReportingServiceChanged();
    void availableUpdateChanged();
    void syncStatusChanged();
    void sessionExpired();  // the session ended without the user signing out
    void backendReady();    // the backend client restored its session after the first frame
    void syncServiceChanged();

private:
    const Clock& m_clock;
    DatabaseWorker& m_store;
    UsageAggregator& m_aggregator;
    UsagePersistor& m_persistor;
    QString m_deviceId;
    AppLimitEnforcer& m_enforcer;
    ChangeBus& m_bus;
    ThemeModeNotifier* m_theme;
    LocaleNotifier* m_locale;
    RecentValues* m_recent;
    LocalWsServer* m_wsServer = nullptr;
    ErrorReportingService* m_errorReporting = nullptr;
    BackendClient* m_backendClient = nullptr;
    ProviderBase* m_userProfile = nullptr;
    SyncService* m_syncService = nullptr;
    AnalyticsService* m_analytics = nullptr;
    SyncControls* m_syncControls = nullptr;
    std::optional<UpdateInfo> m_availableUpdate;
    bool m_userInitiatedSignOut = false;
    bool m_sessionExpiredSeen = false;
    SyncStatus* m_syncStatus = nullptr;
    RemoteUpdates* m_remoteUpdates = nullptr;
};

} // namespace orvane
