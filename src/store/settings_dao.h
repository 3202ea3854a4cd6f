#pragma once

#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>

#include <optional>

namespace orvane {

class Clock;

// Key/value preferences (table app_settings), one row per key, typed by the encodings below. Readers supply
// their own default; a value that does not decode gives it too, never an error.
class SettingsDao final {
public:
    SettingsDao(SQLite::Database& db, const Clock& clock);

    static void createTable(SQLite::Database& db);

    // Booleans are "1"/"0" (read also "true"/"false" in any case); integers decimal; lists joined by ",".
    bool getBoolSetting(const QString& key, bool defaultValue) const;
    QString getStringSetting(const QString& key) const; // "" when missing
    int getIntSetting(const QString& key, int defaultValue) const;
    QStringList getStringListSetting() const; // the value of "idle_exempt_apps"

    // Each write replaces the whole row, so a deleted setting becomes live and its sync columns reset.
    void setBoolSetting(const std::optional<QString>& deviceId, const QString& key, bool value);
    void setStringSetting(const std::optional<QString>& deviceId, const QString& key, const QString& value);
    void setIntSetting(const std::optional<QString>& deviceId, const QString& key, int value);
    void setStringListSetting(const std::optional<QString>& deviceId, const QStringList& items);

private:
    std::optional<QString> readValue(const QString& key) const; // none when there is no live row
    void writeValue(const std::optional<QString>& deviceId, const QString& key, const QString& value);

    SQLite::Database& m_db;
    const Clock& m_clock;
};

} // namespace orvane
