#include "cloud/backend/identifier.h"

#include <QRegularExpression>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

const QString& requireIdentifier(const QString& name)
{
    static const QRegularExpression identifier(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    if (!identifier.match(name).hasMatch())
        throw std::invalid_argument("names of tables, procedures and columns must be plain identifiers");
    return name;
}

} // namespace orvane
