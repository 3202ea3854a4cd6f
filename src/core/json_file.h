#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvane {

// A small JSON object kept in a file of the data folder (caches, remembered choices).
namespace json_file {

// The file's object; none when it is missing, unreadable or not a JSON object.
std::optional<QJsonObject> read(const QString& path);
// Replaces the file whole (creating its folder); false when it cannot be written.
bool write(const QString& path, const QJsonObject& object);

} // namespace json_file
} // namespace orvane
