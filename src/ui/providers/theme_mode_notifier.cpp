#include "ui/providers/theme_mode_notifier.h"

#include "core/change_bus.h"
#include "core/failure_log.h"
#include "core/spawn.h"
#include "core/wake_up.h"
#include "store/database_worker.h"
#include "store/commands/settings_commands.h"

#include <QPointer>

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

ThemeModeNotifier::ThemeModeNotifier(DatabaseWorker& store, QObject* parent) : QObject(parent), m_store(store)
{
    spawn(load(), u"theme_mode_load"_s);
    connect(&store.bus(), &ChangeBus::tablesChanged, this, [this](const QSet<QString>& tables) {
        if (tables.contains(u"app_settings"_s))
            spawn(load(), u"theme_mode_load"_s);
    });
}

ThemeMode ThemeModeNotifier::fromStored(const SettingsAnswer& settings)
{
    const QString stored = settings.text(kSettingKey);
    if (stored == u"light")
        return ThemeMode::Light;
    if (stored == u"dark")
        return ThemeMode::Dark;
    if (!stored.isEmpty())
        return ThemeMode::System;
    return settings.flag(kLegacyKey) ? ThemeMode::Light : ThemeMode::Dark;
}

QCoro::Task<> ThemeModeNotifier::load()
{
    QPointer<ThemeModeNotifier> self(this);
    const quint64 choices = m_choices;
    std::optional<ThemeMode> stored;
    try {
        SettingsQuestion question{{kSettingKey}, {{kLegacyKey, false}}};
        stored = fromStored(co_await m_store.run(std::move(question)));
    } catch (const std::exception& e) {
        logWorkFailure(u"Reading the theme mode failed"_s, u"system"_s, e);
    }
    if (!self)
        co_return;
    m_loaded = true;
    if (stored && choices == m_choices && *stored != m_mode) {
        m_mode = *stored;
        emit changed();
    }
    emit loaded();
}

QCoro::Task<> ThemeModeNotifier::waitUntilLoaded()
{
    if (!m_loaded)
        co_await nextSignal(this, &ThemeModeNotifier::loaded); // a load started meanwhile emits it twice
}

QCoro::Task<> ThemeModeNotifier::setThemeMode(ThemeMode mode)
{
    ++m_choices;
    m_mode = mode;
    emit changed();
    commands::SaveSettings save{.texts = {{kSettingKey, modeText(mode)}}};
    co_await m_store.run(std::move(save));
}

QCoro::Task<> ThemeModeNotifier::toggle()
{
    return setThemeMode(m_mode == ThemeMode::Light ? ThemeMode::Dark : ThemeMode::Light);
}

} // namespace orvane
