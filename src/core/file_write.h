#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

namespace orvane {

// Writes data to the open file and hands it to the system (flush). On failure returns false and, when error is
// given, says why in the system's words: a write that the system cuts short (a disk that fills up half-way)
// leaves the file device itself with no reason but "Unknown error".
bool writeWhole(QFileDevice& file, QByteArrayView data, QString* error = nullptr);

} // namespace orvane
