#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {

// Replaces the file at `path` whole with `content`, creating its folder. On any failure (a full disk among them)
// the file stays as it was and `error`, when given, says why.
bool replaceFile(const QString& path, const QByteArray& content, QString* error = nullptr);

} // namespace orvane
