#include "core/records/field_readers.h"

#include <cmath>
#include <stdexcept>

namespace orvane::fields {

bool isNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

std::optional<qint64> integer(const QVariant& value)
{
    if (isNull(value))
        return std::nullopt;
    if (isInteger(value))
        return value.toLongLong();
    if (value.typeId() == QMetaType::Double) {
        // Backend JSON carries every number as a double: one beyond the 64-bit range has no integer value.
        constexpr double kTwoTo63 = 9223372036854775808.0;
        const double d = value.toDouble();
        if (std::isfinite(d) && std::trunc(d) == d && d >= -kTwoTo63 && d < kTwoTo63)
            return static_cast<qint64>(d);
        return std::nullopt;
    }
    if (isText(value)) {
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok, 10);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

qint64 integerOr(const QVariant& value, qint64 fallback)
{
    return integer(value).value_or(fallback);
}

bool flag(const QVariant& value)
{
    if (isNull(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return integer(value) == 1;
}

std::optional<QDateTime> dateTime(const QVariant& value)
{
    if (isNull(value))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(integerOr(value, 0));
}

QDateTime dateTimeOr0(const QVariant& value)
{
    return QDateTime::fromMSecsSinceEpoch(integerOr(value, 0));
}

std::optional<QDateTime> isoDateTime(const QString& text)
{
    QString iso = text.trimmed();
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

QString isoUtc(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QString> optionalText(const QVariantMap& map, const char* key, const char* record)
{
    const QVariant value = map.value(QLatin1String(key));
    if (isNull(value))
        return std::nullopt;
    if (!isText(value))
        throw std::runtime_error(std::string(record) + "." + key + " must be text");
    return value.toString();
}

QString requiredText(const QVariantMap& map, const char* key, const char* record)
{
    const QVariant value = map.value(QLatin1String(key));
    if (!isText(value))
        throw std::runtime_error(std::string(record) + "." + key + " is required text");
    return value.toString();
}

std::optional<QString> anyText(const QVariant& value)
{
    if (isNull(value))
        return std::nullopt;
    return value.toString();
}

QVariant nullable(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

QVariant nullable(const std::optional<qint64>& number)
{
    return number ? QVariant(*number) : QVariant();
}

QVariant msOrNull(const std::optional<QDateTime>& time)
{
    return time ? QVariant(time->toMSecsSinceEpoch()) : QVariant();
}

} // namespace orvane::fields
