#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

class SqliteService;

// The interface language chosen in the settings: a language code ("en", "zh"), or none to follow the
// system. Kept in the setting "locale_override" (empty for none); read once when created.
class LocaleNotifier final : public QObject {
    Q_OBJECT
public:
    static inline const QString kSettingKey = u"locale_override"_s;

    explicit LocaleNotifier(SqliteService& store, QObject* parent = nullptr);

    const std::optional<QString>& locale() const { return m_locale; }

    // Takes effect at once, then stores it; a failing store keeps the new language for this run and
    // reaches the caller.
    void setLocale(std::optional<QString> languageCode);

signals:
    void changed();

private:
    SqliteService& m_store;
    std::optional<QString> m_locale;
};

} // namespace orvane
