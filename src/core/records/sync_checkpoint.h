#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

// How far the sync engine got with one table under one key (the engine writes its user key as device_id).
struct SyncCheckpoint {
    QString tableName{};
    QString deviceId{};
    qint64 lastSyncTimestamp = 0;
    qint64 lastUploadTimestamp = 0;
    qint64 lastDownloadTimestamp = 0;
    qint64 lastSyncAt = 0;
    qint64 recordsSynced = 0;
    qint64 bytesSynced = 0;
    qint64 hlcTimestamp = 0;
    qint64 hlcCounter = 0;
    QString hlcDeviceId{};

    // table_name and device_id must be texts (std::runtime_error otherwise); integers are read leniently:
    // absent, null or unreadable as 0, decimal texts parsed, floating-point numbers truncated toward zero.
    static SyncCheckpoint fromMap(const QVariantMap& map);
    QVariantMap toMap() const; // the eleven columns of sync_checkpoints
    QJsonObject toJson() const;

    SyncCheckpoint copyWith(qint64 newLastSyncTimestamp, qint64 newLastSyncAt, qint64 newRecordsSynced,
                            std::optional<qint64> newLastUploadTimestamp = {},
                            std::optional<qint64> newLastDownloadTimestamp = {}) const;
    QString toString() const;

    // Checkpoints are the same when they name the same table and key and reached the same mark.
    friend bool operator==(const SyncCheckpoint& a, const SyncCheckpoint& b)
    {
        return a.tableName == b.tableName && a.deviceId == b.deviceId && a.lastSyncTimestamp == b.lastSyncTimestamp;
    }
    friend size_t qHash(const SyncCheckpoint& checkpoint, size_t seed = 0)
    {
        return qHashMulti(seed, checkpoint.tableName, checkpoint.deviceId, checkpoint.lastSyncTimestamp);
    }
};

} // namespace orvane
