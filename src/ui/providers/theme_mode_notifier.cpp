#include "ui/providers/theme_mode_notifier.h"

#include "core/app_log_service.h"
#include "store/sqlite_service.h"

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

QString modeText(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Light:
        return u"light"_s;
    case ThemeMode::Dark:
        return u"dark"_s;
    case ThemeMode::System:
        break;
    }
    return u"system"_s;
}

} // namespace

ThemeModeNotifier::ThemeModeNotifier(SqliteService& store, QObject* parent) : QObject(parent), m_store(store)
{
    load();
}

void ThemeModeNotifier::load()
{
    try {
        const QString stored = m_store.getStringSetting(kSettingKey);
        if (stored == u"light")
            m_mode = ThemeMode::Light;
        else if (stored == u"dark")
            m_mode = ThemeMode::Dark;
        else if (!stored.isEmpty())
            m_mode = ThemeMode::System;
        else
            m_mode = m_store.getBoolSetting(kLegacyKey, false) ? ThemeMode::Light : ThemeMode::Dark;
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"Reading the theme mode failed"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
    }
}

void ThemeModeNotifier::setThemeMode(ThemeMode mode)
{
    m_mode = mode;
    emit changed();
    m_store.setStringSetting(kSettingKey, modeText(mode));
}

void ThemeModeNotifier::toggle()
{
    setThemeMode(m_mode == ThemeMode::Light ? ThemeMode::Dark : ThemeMode::Light);
}

} // namespace orvane
