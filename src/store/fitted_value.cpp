#include "store/fitted_value.h"

#include "core/records/field_readers.h"
#include "store/sql.h"

#include <cmath>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

enum class Affinity { Integer, Text, Real, Other };

// SQLite's rules for a column's affinity from its declared type.
Affinity affinityOf(const QString& declaredType)
{
    if (declaredType.contains(u"INT"_s))
        return Affinity::Integer;
    if (declaredType.contains(u"CHAR"_s) || declaredType.contains(u"CLOB"_s) || declaredType.contains(u"TEXT"_s))
        return Affinity::Text;
    if (declaredType.contains(u"REAL"_s) || declaredType.contains(u"FLOA"_s) || declaredType.contains(u"DOUB"_s))
        return Affinity::Real;
    return Affinity::Other;
}

} // namespace

QVariant fittedValue(const QString& table, const TableColumn& column, const QVariant& value)
{
    if (value.isNull())
        return value;
    const auto refuse = [&](const std::string& what) {
        return RowRefused("wrong value type for " + sql::utf8(table) + "." + sql::utf8(column.name) + ": " + what);
    };
    const bool text = fields::isText(value);
    const bool real = value.typeId() == QMetaType::Double;
    const bool number = fields::isInteger(value) || real || value.typeId() == QMetaType::Bool;
    const Affinity affinity = affinityOf(column.declaredType);
    bool fits = true;
    switch (affinity) {
    case Affinity::Integer:
    case Affinity::Real:
        fits = number;
        break;
    case Affinity::Text:
        fits = text;
        break;
    case Affinity::Other:
        fits = text || number;
        break;
    }
    if (!fits)
        throw refuse(text ? "text" : number ? "number" : value.typeName());
    if (real && affinity == Affinity::Integer) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::trunc(d) != d || d < -0x1p63 || d >= 0x1p63) // 2^63 is no qint64
            throw refuse("not a whole number");
        return QVariant::fromValue<qint64>(static_cast<qint64>(d));
    }
    return value;
}

} // namespace orvane
