#include "store/database_header.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

namespace orvane {

std::optional<int> headerSchemaVersion(const QString& path)
{
    constexpr qsizetype kHeaderSize = 100;
    constexpr qsizetype kUserVersionOffset = 60;
    static const QByteArray magic("SQLite format 3", 16); // with its closing zero byte
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize || !header.startsWith(magic))
        return std::nullopt;
    return qFromBigEndian<qint32>(header.constData() + kUserVersionOffset);
}

} // namespace orvane
