#include "core/records/sync_checkpoint.h"

#include "core/records/field_readers.h"

#include <cmath>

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
    return {{QStringLiteral("table_name"), tableName},
            {QStringLiteral("device_id"), deviceId},
            {QStringLiteral("last_sync_timestamp"), lastSyncTimestamp},
            {QStringLiteral("last_sync_at"), lastSyncAt},
            {QStringLiteral("last_upload_timestamp"), lastUploadTimestamp},
            {QStringLiteral("last_download_timestamp"), lastDownloadTimestamp},
            {QStringLiteral("records_synced"), recordsSynced},
            {QStringLiteral("bytes_synced"), bytesSynced},
            {QStringLiteral("hlc_timestamp"), hlcTimestamp},
            {QStringLiteral("hlc_counter"), hlcCounter},
            {QStringLiteral("hlc_device_id"), hlcDeviceId}};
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
    return QStringLiteral("SyncCheckpoint{table: ") + tableName + QStringLiteral(", device: ") + deviceId
        + QStringLiteral(", lastSync: ") + QString::number(lastSyncTimestamp) + QStringLiteral(", at: ")
        + QString::number(lastSyncAt) + u'}';
}

} // namespace orvane
