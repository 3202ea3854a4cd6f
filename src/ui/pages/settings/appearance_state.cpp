#include "ui/pages/settings/appearance_state.h"

#include "core/spawn.h"

#include "cloud/notices/notice_service.h"
#include "core/app_log_service.h"
#include "platform/launch_at_login.h"
#include "ui/context/app_context.h"
#include "ui/providers/locale_notifier.h"
#include "ui/providers/theme_mode_notifier.h"

#include <QDebug>
#include <QPointer>

namespace orvane::settings {

using namespace Qt::StringLiterals;

namespace {

void logFailure(const QString& what, const std::exception& e)
{
    qDebug().noquote() << what + QString::fromUtf8(e.what());
    AppLogService::logSystem(what.trimmed(), {{u"error"_s, QString::fromUtf8(e.what())}});
}

} // namespace

AppearanceState::AppearanceState(ThemeModeNotifier& theme, LocaleNotifier& locale, LaunchAtLogin* launchAtLogin,
                                 UpdateSource* updates, QString installedVersion, QObject* parent)
    : QObject(parent), m_theme(theme), m_locale(locale), m_launch(launchAtLogin), m_updates(updates),
      m_version(std::move(installedVersion))
{
    connect(&m_theme, &ThemeModeNotifier::changed, this, &AppearanceState::changed);
    connect(&m_locale, &LocaleNotifier::changed, this, &AppearanceState::changed);
}

ThemeMode AppearanceState::themeMode() const
{
    return m_theme.mode();
}

void AppearanceState::setThemeMode(ThemeMode mode)
{
    // In force at once, even when it cannot be stored.
    spawn(m_theme.setThemeMode(mode), u"theme_mode"_s,
          [](const std::exception& e, const QString&) { logFailure(u"Theme could not be stored: "_s, e); });
}

QString AppearanceState::languageChoice() const
{
    const std::optional<QString>& code = m_locale.locale();
    return code && !code->isEmpty() ? *code : u"system"_s;
}

void AppearanceState::setLanguageChoice(const QString& choice)
{
    spawn(m_locale.setLocale(choice == u"system"_s ? std::nullopt : std::optional<QString>(choice)), u"language"_s,
          [](const std::exception& e, const QString&) { logFailure(u"Language could not be stored: "_s, e); });
}

void AppearanceState::loadLaunchAtLogin()
{
    try {
        m_launchAtLogin = m_launch && m_launch->isEnabled();
    } catch (const std::exception& e) {
        m_launchAtLogin = false;
        logFailure(u"AutoStart load failed: "_s, e);
    }
    emit changed();
}

void AppearanceState::setLaunchAtLogin(bool on)
{
    if (!m_launch)
        return;
    try {
        if (on)
            m_launch->enable();
        else
            m_launch->disable();
        m_launchAtLogin = on;
    } catch (const std::exception& e) {
        logFailure(u"AutoStart toggle failed: "_s, e);
    }
    emit changed();
}

QCoro::Task<AppearanceState::CheckOutcome> AppearanceState::checkForUpdates()
{
    if (m_checking)
        co_return CheckOutcome::UpToDate; // the row ignores taps while a check runs
    m_checking = true;
    emit changed();
    QPointer self(this);
    CheckOutcome outcome = CheckOutcome::Unavailable;
    try {
        if (m_updates)
            co_await m_updates->refresh();
        if (!self)
            co_return CheckOutcome::Unavailable;
        const std::optional<UpdateSource::Offer> offer = m_updates ? m_updates->offer() : std::nullopt;
        if (offer && !m_version.isEmpty()) {
            if (NoticeService::compareVersions(m_version, offer->latestVersion) < 0 && !offer->url.isEmpty()) {
                m_updates->openUpdateDialog(UpdateInfo{offer->latestVersion, offer->url});
                outcome = CheckOutcome::UpdateOffered;
            } else {
                outcome = CheckOutcome::UpToDate;
            }
        }
    } catch (const std::exception& e) {
        logFailure(u"Check update failed: "_s, e);
        outcome = CheckOutcome::Failed;
    }
    if (!self)
        co_return outcome;
    m_checking = false;
    emit changed();
    co_return outcome;
}

} // namespace orvane::settings
