#pragma once

#include "store/synced_table_store.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace orvane::synced {

// How a server row and the local row it matches are weighed. A local row with a change that has not reached
// the backend (pending) meets the server row as an edit against an edit: the later edit wins, by the edit time
// both rows carry (updated_at; for the local row at least its local change time, as a delete does not touch
// updated_at); equal times go to the edit whose device id sorts last. A table whose rows carry no edit time
// keeps the newer-server-row rule. An untouched default (below) is no edit: it loses to any edit, and this
// device's own default gives way to the account's row. A local row without a pending change always takes a
// newer server row.
struct ConflictSide {
    bool serverWins = false;
    // A pending local change met another device's edit that this device had not taken in before, and the two say
    // different things: say so in the log.
    bool conflict = false;
    QString reason;
};

struct ServerRowFacts {
    bool hardDelete = false;   // the backend removed the row (a realtime delete, often with the key alone)
    qint64 receivedAtMs = 0;   // the edit time of a removal that carries none
    // The table's download mark: every server version at or below it was taken in here by a download. A local
    // write that stores the whole row again clears the row's own server time, which cannot tell it then.
    qint64 downloadedUpTo = 0;
    // The row's version that this device and the backend last both held: what a pending local edit started from.
    std::optional<AgreedVersion> agreed;
};

// A live row whose edit time is still the device default stamp: made by a device for itself, never edited.
bool isUntouchedDefault(const QVariantMap& row);
// The edit time a row carries, in milliseconds: none when the row has no updated_at column.
std::optional<qint64> editTime(const QVariantMap& row, bool localPending);
// The device that made a server row's last edit: the uploader's stamp, else the row's device id.
QString editDevice(const QVariantMap& serverRow);
// True when two versions of a row hold the same values: both deleted, or both live and equal in every column
// they share apart from identity, authorship and sync bookkeeping (null and empty text count as equal).
bool sameContent(const QVariantMap& server, const QVariantMap& local);
// A digest of a row's content over the given columns (the local table's), alike for two versions that hold the
// same values as sameContent compares them (numbers by value, null and empty text alike); a column the row lacks
// counts as empty.
QString contentDigest(const QVariantMap& row, const QStringList& columns);

ConflictSide weigh(const QVariantMap& server, const QVariantMap& local, bool localPending,
                   const QString& localDeviceId, ServerRowFacts facts);

} // namespace orvane::synced
