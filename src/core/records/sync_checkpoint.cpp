#include "core/records/sync_checkpoint.h"

#include "core/records/field_readers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

qint64 lenientInteger(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        return std::isfinite(number) ? static_cast<qint64>(number) : 0; // truncates toward zero
    }
    return fields::integerOr(value, 0);
}

} // namespace

SyncCheckpoint SyncCheckpoint::fromMap(const QVariantMap& map)
{
    SyncCheckpoint checkpoint;
    checkpoint.tableName = fields::requiredText(map, "table_name", "SyncCheckpoint");
    checkpoint.deviceId = fields::requiredText(map, "device_id", "SyncCheckpoint");
    const auto integer = [&map](const char* key) { return lenientInteger(map.value(QLatin1String(key))); };
    checkpoint.lastSyncTimestamp = integer("last_sync_timestamp");
    checkpoint.lastSyncAt = integer("last_sync_at");
    checkpoint.lastUploadTimestamp = integer("last_upload_timestamp");
    checkpoint.lastDownloadTimestamp = integer("last_download_timestamp");
    checkpoint.recordsSynced = integer("records_synced");
    checkpoint.bytesSynced = integer("bytes_synced");
    checkpoint.hlcTimestamp = integer("hlc_timestamp");
    checkpoint.hlcCounter = integer("hlc_counter");
    checkpoint.hlcDeviceId = fields::optionalText(map, "hlc_device_id", "SyncCheckpoint").value_or(QString());
    return checkpoint;
}

QVariantMap SyncCheckpoint::toMap() const
{
    return {{u"table_name"_s, tableName},
            {u"device_id"_s, deviceId},
            {u"last_sync_timestamp"_s, lastSyncTimestamp},
            {u"last_sync_at"_s, lastSyncAt},
            {u"last_upload_timestamp"_s, lastUploadTimestamp},
            {u"last_download_timestamp"_s, lastDownloadTimestamp},
            {u"records_synced"_s, recordsSynced},
            {u"bytes_synced"_s, bytesSynced},
            {u"hlc_timestamp"_s, hlcTimestamp},
            {u"hlc_counter"_s, hlcCounter},
            {u"hlc_device_id"_s, hlcDeviceId}};
}

QJsonObject SyncCheckpoint::toJson() const
{
    return QJsonObject::fromVariantMap(toMap());
}

SyncCheckpoint SyncCheckpoint::copyWith(qint64 newLastSyncTimestamp, qint64 newLastSyncAt, qint64 newRecordsSynced,
                                        std::optional<qint64> newLastUploadTimestamp,
                                        std::optional<qint64> newLastDownloadTimestamp) const
{
    SyncCheckpoint copy = *this;
    copy.lastSyncTimestamp = newLastSyncTimestamp;
    copy.lastSyncAt = newLastSyncAt;
    copy.recordsSynced = newRecordsSynced;
    if (newLastUploadTimestamp)
        copy.lastUploadTimestamp = *newLastUploadTimestamp;
    if (newLastDownloadTimestamp)
        copy.lastDownloadTimestamp = *newLastDownloadTimestamp;
    return copy;
}

QString SyncCheckpoint::toString() const
{
    return u"SyncCheckpoint{table: "_s + tableName + u", device: "_s + deviceId
        + u", lastSync: "_s + QString::number(lastSyncTimestamp) + u", at: "_s
        + QString::number(lastSyncAt) + u'}';
}

} // namespace orvane
