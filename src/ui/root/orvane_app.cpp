#include "ui/root/orvane_app.h"

#include "cloud/analytics/analytics_service.h"
#include "cloud/backend/backend_auth.h"
#include "cloud/backend/backend_client.h"
#include "core/app_log_service.h"
#include "core/failure_log.h"
#include "core/records/app_limit_notice.h"
#include "core/spawn.h"
#include "store/queries/settings_query.h"
#include "store/setting_keys.h"
#include "store/database_worker.h"
#include "tracking/app_limit_enforcer.h"
#include "tracking/usage_persistor.h"
#include "ui/context/app_context.h"
#include "ui/dialogs/app_limit_alert_dialog.h"
#include "ui/kit/app_wide_rules.h"
#include "ui/kit/overlay.h"
#include "ui/kit/pushed_page.h"
#include "ui/kit/tab_order.h"
#include "ui/kit/url_opener.h"
#include "ui/notices/notice_banner.h"
#include "ui/notices/remote_features.h"
#include "ui/notices/damaged_store_bar.h"
#include "ui/notices/tracking_storage_bar.h"
#include "ui/notices/wayland_session_bar.h"
#include "ui/pages/auth/login_page.h"
#include "ui/pages/auth/session_expired_bar.h"
#include "ui/pages/onboarding/onboarding_page.h"
#include "ui/pages/settings/account/account_switch_prompt.h"
#include "ui/pages/reports/reports_page.h"
#include "ui/providers/locale_notifier.h"
#include "ui/providers/theme_mode_notifier.h"
#include "ui/root/unsaved_activity_form.h"
#include "ui/shell/app_shell.h"
#include "ui/shell/placeholder_page.h"
#include "ui/shell/shell_destinations.h"
#include "ui/style/app_theme.h"
#include "ui/text/language_switcher.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

QWidget* makeLoadingView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* layout = new QVBoxLayout(view);
    auto* busy = new QProgressBar(view);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(120);
    layout->addStretch();
    layout->addWidget(busy, 0, Qt::AlignCenter);
    layout->addStretch();
    return view;
}

} // namespace

OrvaneApp::OrvaneApp(AppContext& context, Host host, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_host(std::move(host))
    , m_stack(new QStackedLayout)
    , m_loading(makeLoadingView(this))
    , m_sessionExpired(new SessionExpiredBar(this))
    , m_trackingStorage(new TrackingStorageBar(context.usagePersistor(), this))
    , m_damagedStore(new DamagedStoreBar(context.store(), context.clock(), this))
    , m_languageSwitcher(new LanguageSwitcher(context.locale(), QLocale::system().uiLanguages(), this))
    , m_remote(new RemoteFeatures(context, [this] { return window(); }, [this] { realExit(); }, this))
{
    installAppWideRules();
    context.setRemoteUpdates(m_remote);
    context.confirmAccountSwitch = [self = QPointer<QWidget>(this), app = &context] {
        return orvane::confirmAccountSwitch(self, app);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sessionExpired);
    layout->addWidget(m_damagedStore);
    layout->addWidget(m_trackingStorage);
    if (m_host.waylandSession)
        layout->addWidget(new WaylandSessionBar(this));
    layout->addLayout(m_stack, 1);
    m_sessionExpired->hide();
    connect(m_sessionExpired, &SessionExpiredBar::loginRequested, this, &OrvaneApp::openLoginPage);
    m_stack->addWidget(m_loading);
    applyTheme();
    connect(&context.themeMode(), &ThemeModeNotifier::changed, this, &OrvaneApp::applyTheme);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &OrvaneApp::onApplicationStateChanged);
}

OrvaneApp::~OrvaneApp()
{
    // The pages die with the window's children, after this object's members: they must not reach back here.
    for (const QPointer<QWidget>& page : std::as_const(m_pushed))
        if (page)
            disconnect(page, nullptr, this, nullptr);
    m_context.setRemoteUpdates(nullptr);
    m_context.confirmAccountSwitch = {};
}

void OrvaneApp::applyTheme()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        AppTheme::apply(*app, m_context.themeMode().mode());
}

void OrvaneApp::onFirstFrame()
{
    if (m_firstFrameDone)
        return;
    m_firstFrameDone = true;

    spawn(checkOnboarding(), u"onboarding_check"_s);
    connect(&m_context.appLimitEnforcer(), &AppLimitEnforcer::notice, this, &OrvaneApp::showLimitDialog);
    connect(&m_context, &AppContext::sessionExpired, this, &OrvaneApp::showSessionExpired);
    BackendClient* client = m_context.backendClient();
    // A session that is back, however it came (the bar's action, Settings, the first-run guide), ends the message.
    if (client)
        connect(&client->auth(), &BackendAuth::sessionChanged, m_sessionExpired, [this, client] {
            if (!client->currentUserId().isEmpty())
                m_sessionExpired->hide();
        });
    // A refresh refused as the app starts ends the session before the window listens: it is told all the same.
    if (m_context.sessionExpiredSeen())
        showSessionExpired();
    // The notices and configuration step runs once the backend client is ready: now when it already is.
    connect(&m_context, &AppContext::backendReady, m_remote, &RemoteFeatures::startOnce);
    if (client && client->auth().currentEvent())
        m_remote->startOnce();
}

void OrvaneApp::showSessionExpired()
{
    // Told late, once somebody has signed in again, the expiry is past.
    BackendClient* client = m_context.backendClient();
    if (!client || client->currentUserId().isEmpty())
        m_sessionExpired->show();
}

void OrvaneApp::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        m_remote->refresh();
        return;
    }
    if (AnalyticsService* analytics = m_context.analytics())
        spawn(analytics->flush(), u"analytics.flush"_s);
}

QCoro::Task<> OrvaneApp::checkOnboarding()
{
    QPointer<OrvaneApp> self(this);
    bool completed = false;
    try {
        SettingsQuestion question{{}, {{setting_keys::kOnboardingCompleted, false}}};
        completed = (co_await m_context.store().run(std::move(question))).flag(setting_keys::kOnboardingCompleted);
    } catch (const std::exception& e) {
        logWorkFailure(u"First-run flag could not be read"_s, u"system"_s, e);
    }
    if (!self || m_exiting)
        co_return;
    m_onboardingCompleted = completed;
    if (completed) {
        showHome();
        co_return;
    }
    m_onboarding = new OnboardingPage({m_context.store(), m_context.locale(), m_context.themeMode(),
                                        m_context.backendClient(), m_context.clock(), m_context.userProfile()},
                                       [this] {
                                           m_onboardingCompleted = true;
                                           showHome();
                                       });
    m_stack->addWidget(m_onboarding);
    m_stack->setCurrentWidget(m_onboarding);
}

void OrvaneApp::showHome()
{
    if (!m_shell) {
        m_shell = new AppShell(this);
        m_context.openReportsPage = [this] { pushPage(new ReportsPage(ReportsContext::from(m_context))); };
        m_shell->setPageViewHook([this](const QString& page) {
            if (AnalyticsService* analytics = m_context.analytics())
                analytics->trackPageView(page);
        });
        for (const ShellDestination& d : shellDestinations())
            m_shell->setPageFactory(d.page, destinationPageFactory(d.page, m_context));
        // The notice strip sits at the top of the home page.
        m_shell->setPageFactory(ShellPage::Home, [this, content = destinationPageFactory(ShellPage::Home, m_context)] {
            auto* home = new QWidget;
            auto* layout = new QVBoxLayout(home);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            layout->addWidget(new NoticeBanner(m_remote->notices(), DesktopUrlOpener::instance(), home));
            QWidget* page = content ? content() : new PlaceholderPage(shellDestinations()[int(ShellPage::Home)].label);
            layout->addWidget(page, 1);
            return home;
        });
        m_stack->addWidget(m_shell);
    }
    if (m_onboarding) {
        swapKeepingKeys(*this, *m_onboarding, *m_shell, [this] { m_stack->setCurrentWidget(m_shell); });
        m_onboarding->deleteLater();
        m_onboarding = nullptr;
    } else {
        m_stack->setCurrentWidget(m_shell);
    }
}

void OrvaneApp::pushPage(QWidget* page)
{
    m_pushed.removeIf([page](const QPointer<QWidget>& open) { return !open || open == page; });
    const bool alreadyOpen = m_stack->indexOf(page) >= 0; // pushed again: brought forward, not stacked twice
    m_pushed.append(page);
    if (alreadyOpen) {
        m_stack->setCurrentWidget(page);
        return;
    }
    QPointer<QWidget> beneath = m_stack->currentWidget();
    Overlay::closeWith(*page);
    m_stack->addWidget(page);
    showPushedPage(*page, beneath, [this, page] { m_stack->setCurrentWidget(page); });
    connect(page, &QObject::destroyed, this, [this, page, beneath] {
        // The page shown last of those still open returns, else what showed before the pages.
        m_pushed.removeIf([page](const QPointer<QWidget>& open) { return !open || open == page; });
        if (!m_pushed.isEmpty())
            m_stack->setCurrentWidget(m_pushed.last());
        else if (beneath)
            m_stack->setCurrentWidget(beneath);
    });
}

void OrvaneApp::openLoginPage()
{
    auto* page = new LoginPage(m_context.backendClient(), m_context.clock(), m_context.userProfile());
    connect(page, &LoginPage::finished, page, &QObject::deleteLater);
    pushPage(page);
}

QWidget* OrvaneApp::currentPage() const
{
    return m_stack->currentWidget();
}

void OrvaneApp::showLimitDialog(const AppLimitNotice& notice)
{
    emit limitAlertShown(AppLimitAlertDialog::showFor(notice, window()));
}

void OrvaneApp::realExit()
{
    if (m_exiting)
        return;
    m_exiting = true;
    if (AnalyticsService* analytics = m_context.analytics())
        spawn(analytics->flush(), u"analytics.flush"_s);
    if (m_host.stopTracking)
        m_host.stopTracking();
    if (m_context.usagePersistor().bufferedCount() > 0 && !m_unattended) {
        spawn(askAboutUnsavedActivity(), u"exit"_s);
        return;
    }
    dropUnsavedActivity();
    finishExit();
}

void OrvaneApp::exitUnattended()
{
    m_unattended = true;
    if (!m_exiting) {
        realExit();
        return;
    }
    if (m_unsavedQuestion) // its exit goes on without the answer
        Overlay::containing(m_unsavedQuestion)->finish();
}

// Tracked activity that neither the database nor the spool took would go with the process: the user says
// whether to wait for space or to lose it. Until then the window stays, and its close button only hides it.
QCoro::Task<> OrvaneApp::askAboutUnsavedActivity()
{
    QPointer self(this);
    UsagePersistor& persistor = m_context.usagePersistor();
    while (persistor.bufferedCount() > 0) {
        window()->show();
        window()->raise();
        window()->activateWindow();
        m_unsavedQuestion = new UnsavedActivityForm(persistor.bufferedCount(), persistor.bufferedSeconds(),
                                                    persistor.storageError());
        const Overlay::Options options{.dismissible = false};
        const QVariant tryAgain = co_await Overlay::show(this, m_unsavedQuestion, options);
        if (!self)
            co_return;
        if (!m_unattended && !tryAgain.toBool())
            break;
        persistor.flushAll();
        if (m_unattended)
            break;
    }
    dropUnsavedActivity();
    finishExit();
}

// What could not be kept goes with the process, and the log says how much and why.
void OrvaneApp::dropUnsavedActivity()
{
    const UsagePersistor& persistor = m_context.usagePersistor();
    if (persistor.bufferedCount() == 0)
        return;
    AppLogService::logSystem(u"Usage events dropped at exit"_s, {{u"count"_s, int(persistor.bufferedCount())},
                                                                {u"seconds"_s, persistor.bufferedSeconds()},
                                                                {u"error"_s, persistor.storageError()}});
}

void OrvaneApp::finishExit()
{
    if (m_host.allowClose)
        m_host.allowClose();
    AppLogService::waitForWrites();
    if (m_host.exit)
        m_host.exit(0);
    else
        QCoreApplication::exit(0);
}

} // namespace orvane
