#include "core/json_file.h"

#include "core/file_replace.h"

#include <QFile>
#include <QJsonDocument>

namespace orvane::json_file {

std::optional<QJsonObject> read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

bool write(const QString& path, const QJsonObject& object)
{
    return replaceFile(path, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace orvane::json_file
