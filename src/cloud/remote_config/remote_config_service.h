#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

namespace orvane {

using namespace Qt::StringLiterals;

class BackendClient;

// The operators' key/value settings for every installation (backend table "remote_config"): maintenance mode
// and its message, a forced sync interval, the newest and the oldest supported version with the update
// address, and the AI switch. The last good set is kept in "remote_config_cache.json" so that the values are
// known at once at the next start and without a network. Every value is text; each getter interprets it.
class RemoteConfigService final : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QString value;
        QString valueType = u"string"_s;
    };

    // folder: where the cache file lives; empty means the per-user data folder.
    explicit RemoteConfigService(BackendClient& client, QString folder = {}, QObject* parent = nullptr);

    static const QString kCacheFileName;
    static const QString kUpdateUrlKey; // "update_url_linux" here, "update_url_windows" on Windows

    // Reads every row; replaces the entries and the cache file only when the whole read succeeded. Never fails.
    QCoro::Task<> fetch();
    void loadFromCache(); // a missing or broken file leaves the entries as they are

    bool getBool(const QString& key, bool defaultValue = false) const;
    QString getString(const QString& key, const QString& defaultValue = {}) const;
    int getInt(const QString& key) const;
    bool isMaintenanceMode() const { return getBool(u"maintenance_mode"_s); }
    QString latestVersion() const { return getString(u"latest_version"_s, u"1.0.0"_s); }
    QString minSupportedVersion() const
    {
        return getString(u"min_supported_version"_s, u"1.0.0"_s);
    }
    QString getUpdateUrl() const { return getString(kUpdateUrlKey); }
    bool isAiEnabled() const { return getBool(u"feature_ai_enabled"_s, true); }
    int syncIntervalOverride() const { return getInt(u"sync_interval_override"_s); }
    QString getMaintenanceMessage(const QString& languageCode) const;

    QString cacheFilePath() const;
    const QHash<QString, Entry>& entries() const { return m_entries; }
    // Whether a fetch was answered or a cache file was read, also when it held no keys (every getter then gives
    // its default). False before both: nothing is known of the operators' values.
    bool isLoaded() const { return m_loaded; }

signals:
    void changed(); // after a fetch or a cache load replaced the entries

private:
    void saveToCache() const;

    BackendClient& m_client;
    QString m_folder;
    QHash<QString, Entry> m_entries;
    bool m_loaded = false;
};

} // namespace orvane
