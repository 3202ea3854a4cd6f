#include "cloud/sync/conflict_rule.h"

#include "cloud/sync/synced_table_catalogue.h"
#include "store/device_default_stamp.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>

namespace orvane::synced {

using namespace Qt::StringLiterals;

namespace {

const QString kUpdatedAt = u"updated_at"_s;

// Columns that name, author or keep the sync state of a row, not what it says.
const QSet<QString>& notContent()
{
    static const QSet<QString> columns{
        u"id"_s,        u"device_id"_s,     u"created_at"_s,  u"updated_at"_s,    u"local_updated_at"_s,
        u"is_synced"_s, u"server_updated_at"_s, u"hlc_timestamp"_s, u"hlc_counter"_s, u"hlc_device_id"_s,
        u"version_vector"_s};
    return columns;
}

// Null and empty text count as the same value.
bool isEmptyValue(const QVariant& value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// The backend's order of writes: a newer server time wins, an equal one (above 0) when the server row's
// device id sorts after the local one.
ConflictSide byServerTime(const QVariantMap& server, const QVariantMap& local)
{
    const qint64 s = safeParseInt(server.value(u"server_updated_at"_s));
    const qint64 l = safeParseInt(local.value(u"server_updated_at"_s));
    if (s > l)
        return {true, false, u"newer server row (%1 > %2)"_s.arg(s).arg(l)};
    if (s == l && s > 0 && server.value(u"device_id"_s).toString() > local.value(u"device_id"_s).toString())
        return {true, false, u"equal server time, device id %1 sorts last"_s.arg(server.value(u"device_id"_s).toString())};
    return {false, false, u"server row not newer (%1 <= %2)"_s.arg(s).arg(l)};
}

} // namespace

bool isUntouchedDefault(const QVariantMap& row)
{
    return safeParseInt(row.value(kUpdatedAt)) == kDeviceDefaultStamp && !isDeleted(row.value(u"is_deleted"_s));
}

std::optional<qint64> editTime(const QVariantMap& row, bool localPending)
{
    // The column, even empty, says that the table keeps edit times: a row never stamped counts as edited at 0.
    if (!row.contains(kUpdatedAt))
        return std::nullopt;
    const qint64 updated = safeParseInt(row.value(kUpdatedAt));
    // A default's local change time is when the device made it, which is no edit.
    if (!localPending || isUntouchedDefault(row))
        return updated;
    return std::max(updated, safeParseInt(row.value(u"local_updated_at"_s)));
}

QString editDevice(const QVariantMap& serverRow)
{
    const QString stamped = serverRow.value(u"hlc_device_id"_s).toString();
    return stamped.isEmpty() ? serverRow.value(u"device_id"_s).toString() : stamped;
}

bool sameContent(const QVariantMap& server, const QVariantMap& local)
{
    const bool serverDeleted = isDeleted(server.value(u"is_deleted"_s));
    const bool localDeleted = isDeleted(local.value(u"is_deleted"_s));
    if (serverDeleted || localDeleted)
        return serverDeleted == localDeleted;
    for (auto it = server.constBegin(); it != server.constEnd(); ++it) {
        if (notContent().contains(it.key()) || !local.contains(it.key()))
            continue;
        const QVariant& mine = local[it.key()];
        if (isEmptyValue(it.value()) || isEmptyValue(mine)) {
            if (isEmptyValue(it.value()) != isEmptyValue(mine))
                return false;
            continue;
        }
        bool serverNumber = false;
        bool localNumber = false;
        const double a = it.value().toDouble(&serverNumber);
        const double b = mine.toDouble(&localNumber);
        if (serverNumber && localNumber ? a != b : it.value().toString() != mine.toString())
            return false;
    }
    return true;
}

QString contentDigest(const QVariantMap& row, const QStringList& columns)
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    if (isDeleted(row.value(u"is_deleted"_s))) {
        digest.addData("deleted");
        return QString::fromLatin1(digest.result().toHex());
    }
    QStringList sorted = columns;
    sorted.sort();
    for (const QString& column : std::as_const(sorted)) {
        if (notContent().contains(column))
            continue;
        const QVariant value = row.value(column);
        bool number = false;
        const double asNumber = value.toDouble(&number);
        // Empty values, numbers (by value) and other texts are told apart as sameContent tells them.
        QByteArray canonical;
        if (isEmptyValue(value))
            canonical = "e";
        else if (number)
            canonical = "n" + QByteArray::number(asNumber == 0 ? 0.0 : asNumber, 'g', 17);
        else
            canonical = "t" + value.toString().toUtf8();
        digest.addData(column.toUtf8());
        digest.addData(QByteArrayView("\0", 1));
        digest.addData(canonical);
        digest.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(digest.result().toHex());
}

namespace {

ConflictSide weighEdits(const QVariantMap& server, const QVariantMap& local, bool localPending,
                        const QString& localDeviceId, ServerRowFacts facts)
{
    if (!localPending) {
        if (!facts.hardDelete)
            return byServerTime(server, local);
        // A removal reported with the row's last server time loses only to a local row the backend wrote later.
        const qint64 s = safeParseInt(server.value(u"server_updated_at"_s));
        const bool newerHere = s > 0 && safeParseInt(local.value(u"server_updated_at"_s)) > s;
        return {!newerHere, false, u"removed on the server"_s};
    }
    const std::optional<qint64> localEdit = editTime(local, true);
    std::optional<qint64> serverEdit = editTime(server, false);
    if (facts.hardDelete && localEdit && !serverEdit)
        serverEdit = facts.receivedAtMs;
    else if (localEdit && !serverEdit)
        serverEdit = 0; // the table keeps edit times; a server row without one was never stamped
    if (!localEdit || !serverEdit) {
        if (facts.hardDelete)
            return {true, true, u"removed on the server; rows without edit time take the server's change"_s};
        ConflictSide side = byServerTime(server, local);
        side.conflict = true;
        side.reason += u" (rows without edit time)"_s;
        return side;
    }
    // A default that a device made for itself is no edit: the account's row replaces this device's own, and a
    // real edit here replaces another device's.
    if (isUntouchedDefault(local))
        return {true, false, u"this device's untouched default gives way to the account's row"_s};
    if (isUntouchedDefault(server) && !facts.hardDelete)
        return {false, false, u"the account's row is an untouched default"_s};
    const QString what = u"server edit %1 by %2, local edit %3 by %4"_s.arg(*serverEdit)
                             .arg(editDevice(server), QString::number(*localEdit), localDeviceId);
    if (*serverEdit != *localEdit) {
        const bool serverLater = *serverEdit > *localEdit;
        return {serverLater, true, (serverLater ? u"server edit is later: "_s : u"local edit is later: "_s) + what};
    }
    const bool serverLast = editDevice(server) > localDeviceId;
    return {serverLast, true, u"equal edit times, the device id that sorts last wins: "_s + what};
}

} // namespace

ConflictSide weigh(const QVariantMap& server, const QVariantMap& local, bool localPending,
                   const QString& localDeviceId, ServerRowFacts facts)
{
    ConflictSide side = weighEdits(server, local, localPending, localDeviceId, facts);
    // The backend's copy of this device's own write (the echo of what it just sent, or its earlier edit of a row
    // edited here again) is no other edit: the decision stands, but two edits did not meet.
    if (side.conflict && !localDeviceId.isEmpty() && editDevice(server) == localDeviceId)
        side.conflict = false;
    // Nor is a version this device took in before its own edit (its local row carries that version's server
    // time, a download went past it, or it is the version last agreed), nor one that says what the local row says
    // or what the row said when the device and the backend last agreed, which is what the local edit started from.
    const qint64 agreedAt = facts.agreed ? facts.agreed->serverUpdatedAt : 0;
    const qint64 takenInUpTo =
        std::max({safeParseInt(local.value(u"server_updated_at"_s)), facts.downloadedUpTo, agreedAt});
    const bool changedSinceTakenIn =
        facts.hardDelete || safeParseInt(server.value(u"server_updated_at"_s)) > takenInUpTo;
    const auto saysWhatTheEditStartedFrom = [&] {
        return facts.agreed && contentDigest(server, local.keys()) == facts.agreed->contentDigest;
    };
    if (side.conflict && (!changedSinceTakenIn || sameContent(server, local) || saysWhatTheEditStartedFrom()))
        side.conflict = false;
    return side;
}

} // namespace orvane::synced
