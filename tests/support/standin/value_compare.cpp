#include "support/standin/value_compare.h"

#include "support/standin/standin_http_error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace orvane::test::standin {

using namespace Qt::StringLiterals;

namespace {

int sign(double difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

std::optional<bool> parseBoolean(const QString& text)
{
    const QString lower = text.trimmed().toLower();
    if (lower == u"true"_s || lower == u"t"_s || lower == u"1"_s || lower == u"yes"_s || lower == u"on"_s)
        return true;
    if (lower == u"false"_s || lower == u"f"_s || lower == u"0"_s || lower == u"no"_s || lower == u"off"_s)
        return false;
    return std::nullopt;
}

int compareTexts(const QString& a, const QString& b)
{
    const auto ta = parseTimestamp(a);
    const auto tb = ta ? parseTimestamp(b) : std::nullopt;
    if (ta && tb)
        return sign(static_cast<double>(*ta - *tb));
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int typeRank(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return 0;
    case QJsonValue::Double: return 1;
    case QJsonValue::String: return 2;
    case QJsonValue::Array: return 3;
    case QJsonValue::Object: return 4;
    default: return 5;
    }
}

} // namespace

std::optional<qint64> parseTimestamp(const QString& text)
{
    static const QRegularExpression shape(
        u"^\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,9})?)?(Z|z|[+-]\\d{2}(:?\\d{2})?)?)?$"_s);
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString normalized = text;
    if (normalized.size() > 10)
        normalized[10] = u'T';
    const QString zone = match.captured(4);
    if (zone.isEmpty())
        normalized += u'Z';
    else if (zone.size() == 3) // "+08" → "+08:00"
        normalized += u":00"_s;
    // Qt reads at most milliseconds.
    static const QRegularExpression fraction(u"\\.(\\d{3})\\d+"_s);
    normalized.replace(fraction, u".\\1"_s);
    const QDateTime parsed = text.size() == 10 ? QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0), Qt::UTC)
                                               : QDateTime::fromString(normalized, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toMSecsSinceEpoch();
}

std::optional<int> compareToText(const QJsonValue& stored, const QString& operand)
{
    switch (stored.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    case QJsonValue::Double: {
        bool ok = false;
        const double number = operand.trimmed().toDouble(&ok);
        if (!ok)
            throw StandinHttpError::table(400, u"22P02"_s,
                                          u"invalid input syntax for type numeric: \"%1\""_s.arg(operand));
        return sign(stored.toDouble() - number);
    }
    case QJsonValue::Bool: {
        const auto value = parseBoolean(operand);
        if (!value)
            throw StandinHttpError::table(400, u"22P02"_s,
                                          u"invalid input syntax for type boolean: \"%1\""_s.arg(operand));
        return int(stored.toBool()) - int(*value);
    }
    case QJsonValue::String:
        return compareTexts(stored.toString(), operand);
    default:
        return valueText(stored) == operand ? 0 : 1;
    }
}

int compareValues(const QJsonValue& a, const QJsonValue& b)
{
    if (typeRank(a) != typeRank(b))
        return typeRank(a) < typeRank(b) ? -1 : 1;
    switch (a.type()) {
    case QJsonValue::Bool: return int(a.toBool()) - int(b.toBool());
    case QJsonValue::Double: return sign(a.toDouble() - b.toDouble());
    case QJsonValue::String: return compareTexts(a.toString(), b.toString());
    default: return QString::compare(valueText(a), valueText(b));
    }
}

bool likeMatches(const QString& text, const QString& pattern, bool caseInsensitive)
{
    QString expression = u"^"_s;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size())
            expression += QRegularExpression::escape(QString(pattern[++i]));
        else if (c == u'%' || c == u'*')
            expression += u".*"_s;
        else if (c == u'_')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    expression += u'$';
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (caseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(expression, options).match(text).hasMatch();
}

QString valueText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double: return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default: return {};
    }
}

} // namespace orvane::test::standin
