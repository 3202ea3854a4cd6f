#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

class DatabaseWorker;
struct SettingsAnswer;

// The interface language chosen in the settings: a language code ("en", "zh"), or none to follow the
// system. Kept in the setting "locale_override" (empty for none); loaded in a job started when created and
// applied (and announced) when it arrives, unless a language was chosen meanwhile. The setting is read again
// whenever the change bus names the settings table, so that a language stored elsewhere takes effect too.
class LocaleNotifier final : public QObject {
    Q_OBJECT
public:
    static inline const QString kSettingKey = u"locale_override"_s;

    explicit LocaleNotifier(DatabaseWorker& store, QObject* parent = nullptr);

    const std::optional<QString>& locale() const { return m_locale; }
    bool isLoaded() const { return m_loaded; }
    // Resumes once the stored language was read (or reading it failed), or when this notifier ends; at once when
    // that already happened.
    QCoro::Task<> waitUntilLoaded();

    // Takes effect at once, then stores it; a failing store keeps the new language for this run and
    // reaches the awaiting caller.
    QCoro::Task<> setLocale(std::optional<QString> languageCode);

    // The stored language, read on the worker.
    static std::optional<QString> fromStored(const SettingsAnswer& settings);

signals:
    void changed();
    void loaded();

private:
    QCoro::Task<> load();

    DatabaseWorker& m_store;
    std::optional<QString> m_locale;
    bool m_loaded = false;
    quint64 m_choices = 0; // languages set here, so that a read that started before one is not applied
};

} // namespace orvane
