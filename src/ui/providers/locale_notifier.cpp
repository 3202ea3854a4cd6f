#include "ui/providers/locale_notifier.h"

#include "core/app_log_service.h"
#include "store/sqlite_service.h"

using namespace Qt::StringLiterals;

namespace orvane {

LocaleNotifier::LocaleNotifier(SqliteService& store, QObject* parent) : QObject(parent), m_store(store)
{
    try {
        const QString stored = m_store.getStringSetting(kSettingKey).trimmed();
        if (!stored.isEmpty())
            m_locale = stored;
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"Reading the interface language failed"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
    }
}

void LocaleNotifier::setLocale(std::optional<QString> languageCode)
{
    if (languageCode && languageCode->trimmed().isEmpty())
        languageCode.reset();
    m_locale = std::move(languageCode);
    emit changed();
    m_store.setStringSetting(kSettingKey, m_locale.value_or(QString()));
}

} // namespace orvane
