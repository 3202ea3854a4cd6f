#include "ui/providers/locale_notifier.h"

#include "core/change_bus.h"
#include "core/failure_log.h"
#include "core/spawn.h"
#include "core/wake_up.h"
#include "store/database_worker.h"
#include "store/commands/settings_commands.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace orvane {

LocaleNotifier::LocaleNotifier(DatabaseWorker& store, QObject* parent) : QObject(parent), m_store(store)
{
    spawn(load(), u"locale_load"_s);
    connect(&store.bus(), &ChangeBus::tablesChanged, this, [this](const QSet<QString>& tables) {
        if (tables.contains(u"app_settings"_s))
            spawn(load(), u"locale_load"_s);
    });
}

std::optional<QString> LocaleNotifier::fromStored(const SettingsAnswer& settings)
{
    const QString stored = settings.text(kSettingKey).trimmed();
    if (stored.isEmpty())
        return std::nullopt;
    return stored;
}

QCoro::Task<> LocaleNotifier::load()
{
    QPointer<LocaleNotifier> self(this);
    const quint64 choices = m_choices;
    std::optional<std::optional<QString>> stored;
    try {
        SettingsQuestion question{{kSettingKey}};
        stored = fromStored(co_await m_store.run(std::move(question)));
    } catch (const std::exception& e) {
        logWorkFailure(u"Reading the interface language failed"_s, u"system"_s, e);
    }
    if (!self)
        co_return;
    m_loaded = true;
    if (stored && choices == m_choices && *stored != m_locale) {
        m_locale = *stored;
        emit changed();
    }
    emit loaded();
}

QCoro::Task<> LocaleNotifier::waitUntilLoaded()
{
    if (!m_loaded)
        co_await nextSignal(this, &LocaleNotifier::loaded); // a load started meanwhile emits it twice
}

QCoro::Task<> LocaleNotifier::setLocale(std::optional<QString> languageCode)
{
    if (languageCode && languageCode->trimmed().isEmpty())
        languageCode.reset();
    ++m_choices;
    m_locale = std::move(languageCode);
    emit changed();
    commands::SaveSettings save{.texts = {{kSettingKey, m_locale.value_or(QString())}}};
    co_await m_store.run(std::move(save));
}

} // namespace orvane
