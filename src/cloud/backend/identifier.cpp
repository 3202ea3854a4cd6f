#include "cloud/backend/identifier.h"

#include <QRegularExpression>

#include <stdexcept>

namespace orvane {

const QString& requireIdentifier(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw std::invalid_argument("names of tables, procedures and columns must be plain identifiers");
    return name;
}

} // namespace orvane
