#include "cloud/remote_config/remote_config_service.h"

#include "cloud/backend/backend_client.h"
#include "core/json_file.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStandardPaths>

#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

const QString RemoteConfigService::kCacheFileName = u"remote_config_cache.json"_s;
#ifdef Q_OS_WIN
const QString RemoteConfigService::kUpdateUrlKey = u"update_url_windows"_s;
#else
const QString RemoteConfigService::kUpdateUrlKey = u"update_url_linux"_s;
#endif

namespace {
const QString kValue = u"value"_s;
const QString kValueType = u"value_type"_s;
const QString kString = u"string"_s;
} // namespace

RemoteConfigService::RemoteConfigService(BackendClient& client, QString folder, QObject* parent)
    : QObject(parent), m_client(client), m_folder(std::move(folder))
{
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString RemoteConfigService::cacheFilePath() const
{
    return m_folder + u'/' + kCacheFileName;
}

QCoro::Task<> RemoteConfigService::fetch()
{
    QPointer self(this);
    try {
        const QJsonArray rows = co_await m_client.rest().selectPublic(u"remote_config"_s);
        if (!self)
            co_return;
        QHash<QString, Entry> fresh;
        for (const QJsonValue& value : rows) {
            const QJsonObject row = value.toObject();
            const QJsonValue key = row.value(u"key"_s);
            const QJsonValue text = row.value(kValue);
            if (!key.isString() || !text.isString())
                throw std::runtime_error("a remote_config row without a text key and value");
            const QJsonValue type = row.value(kValueType);
            fresh.insert(key.toString(), Entry{text.toString(), type.isString() ? type.toString() : kString});
        }
        m_entries = std::move(fresh);
        m_loaded = true;
        saveToCache();
        emit changed();
    } catch (const std::exception&) {
        // Offline or a bad row: the values in force stay.
    }
}

void RemoteConfigService::saveToCache() const
{
    QJsonObject cache;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        cache.insert(it.key(), QJsonObject{{kValue, it->value}, {kValueType, it->valueType}});
    json_file::write(cacheFilePath(), cache);
}

void RemoteConfigService::loadFromCache()
{
    const auto read = json_file::read(cacheFilePath());
    if (!read)
        return;
    QHash<QString, Entry> cached;
    const QJsonObject& cache = *read;
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        const QJsonObject member = it.value().toObject();
        const QJsonValue type = member.value(kValueType);
        cached.insert(it.key(), Entry{member.value(kValue).toString(), type.isString() ? type.toString() : kString});
    }
    m_entries = std::move(cached);
    m_loaded = true;
    emit changed();
}

bool RemoteConfigService::getBool(const QString& key, bool defaultValue) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd())
        return defaultValue;
    return it->value.compare(u"true"_s, Qt::CaseInsensitive) == 0;
}

QString RemoteConfigService::getString(const QString& key, const QString& defaultValue) const
{
    const auto it = m_entries.constFind(key);
    return it == m_entries.constEnd() ? defaultValue : it->value;
}

int RemoteConfigService::getInt(const QString& key) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd())
        return 0;
    bool ok = false;
    const int value = it->value.toInt(&ok, 10);
    return ok ? value : 0;
}

QString RemoteConfigService::getMaintenanceMessage(const QString& languageCode) const
{
    const QString own = getString(u"maintenance_message_"_s + languageCode);
    return own.isEmpty() ? getString(u"maintenance_message_zh"_s) : own;
}

} // namespace orvane
