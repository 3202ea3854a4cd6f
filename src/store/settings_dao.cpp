#include "store/settings_dao.h"

#include "core/clock.h"
#include "core/records/field_readers.h"
#include "store/device_default_stamp.h"
#include "store/setting_keys.h"
#include "store/sql.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The first-run guide's answers are what this device made for itself: an account's own values replace them.
bool isFirstRunAnswer(const QString& key)
{
    return key == setting_keys::kOnboardingCompleted || key == setting_keys::kUserScenario;
}

} // namespace

SettingsDao::SettingsDao(SQLite::Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

void SettingsDao::createTable(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS app_settings (key TEXT NOT NULL, device_id TEXT, value TEXT NOT NULL, "
            "updated_at INTEGER NOT NULL, " + std::string(sql::kSyncColumns) + ", PRIMARY KEY (key))");
}

std::optional<QString> SettingsDao::readValue(const QString& key) const
{
    SQLite::Statement query(m_db, "SELECT value FROM app_settings WHERE key = ? AND is_deleted = 0 LIMIT 1");
    sql::bindValues(query, {key});
    if (!query.executeStep())
        return std::nullopt;
    return sql::text(query.getColumn(0)); // NULL reads as the empty text
}

void SettingsDao::writeValue(const std::optional<QString>& deviceId, const QString& key, const QString& value)
{
    const qint64 now = m_clock.nowMs();
    qint64 editedAt = now;
    if (isFirstRunAnswer(key)) {
        // The account's value, once here, stays; before it comes, the default gives way to it at sync.
        const QString fromAccount =
            u"SELECT 1 FROM app_settings WHERE key = ? AND is_deleted = 0 AND server_updated_at > 0"_s;
        if (sql::scalar(m_db, fromAccount, {key}).isValid())
            return;
        editedAt = kDeviceDefaultStamp;
    }
    sql::execute(m_db,
                 u"INSERT OR REPLACE INTO app_settings (key, device_id, value, updated_at, "
                  "local_updated_at) VALUES (?, ?, ?, ?, ?)"_s,
                 {key, fields::nullable(deviceId), value, editedAt, now});
}

bool SettingsDao::getBoolSetting(const QString& key, bool defaultValue) const
{
    const auto value = readValue(key);
    if (!value)
        return defaultValue;
    if (*value == u"1"_s || value->compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (*value == u"0"_s || value->compare(u"false"_s, Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
}

QString SettingsDao::getStringSetting(const QString& key) const
{
    return readValue(key).value_or(QString());
}

int SettingsDao::getIntSetting(const QString& key, int defaultValue) const
{
    const auto value = readValue(key);
    if (!value)
        return defaultValue;
    bool ok = false;
    const int parsed = value->toInt(&ok);
    return ok ? parsed : defaultValue;
}

QStringList SettingsDao::getStringListSetting() const
{
    // Items are not trimmed: " " stays an item, only empty parts are dropped.
    return getStringSetting(setting_keys::kIdleExemptApps).split(u',', Qt::SkipEmptyParts);
}

void SettingsDao::setBoolSetting(const std::optional<QString>& deviceId, const QString& key, bool value)
{
    writeValue(deviceId, key, value ? u"1"_s : u"0"_s);
}

void SettingsDao::setStringSetting(const std::optional<QString>& deviceId, const QString& key, const QString& value)
{
    writeValue(deviceId, key, value);
}

void SettingsDao::setIntSetting(const std::optional<QString>& deviceId, const QString& key, int value)
{
    writeValue(deviceId, key, QString::number(value));
}

void SettingsDao::setStringListSetting(const std::optional<QString>& deviceId, const QStringList& items)
{
    writeValue(deviceId, setting_keys::kIdleExemptApps, items.join(u','));
}

} // namespace orvane
