#pragma once

#include <QString>
#include <QUuid>

namespace orvane {

// A UUID of version 7: 48 bits of Unix milliseconds, then a counter and random bits. Ids made one after another
// sort in the order they were made, so a new row's key lands at the end of its index instead of a random page.
// Successive ids of one process keep increasing even when the clock steps back.
QUuid createUuidV7();
QUuid uuidV7At(qint64 unixMs, quint16 sequence, quint64 random); // the layout, for tests
QString newUuidV7Text(); // lower case, without braces

} // namespace orvane
