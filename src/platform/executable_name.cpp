#include "platform/executable_name.h"

using namespace Qt::StringLiterals;

namespace orvane {

QString executableBaseName(const QString& path)
{
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    QString name = path.mid(separator + 1).toLower();
    if (name.endsWith(u".exe"_s))
        name.chop(4);
    return name;
}

} // namespace orvane
