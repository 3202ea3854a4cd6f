#include "support/standin/jwt_codec.h"

#include <QJsonDocument>
#include <QMessageAuthenticationCode>

namespace orvane::test {

using namespace Qt::StringLiterals;

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray encodePart(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64(kBase64Url);
}

std::optional<QJsonObject> decodePart(const QByteArray& part)
{
    const auto decoded = QByteArray::fromBase64Encoding(part, kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

JwtCodec::JwtCodec(QByteArray secret) : m_secret(std::move(secret)) {}

QString JwtCodec::sign(const QJsonObject& claims) const
{
    const QByteArray input = encodePart(QJsonObject{{u"alg"_s, u"HS256"_s}, {u"typ"_s, u"JWT"_s}}) + '.'
                             + encodePart(claims);
    return QString::fromLatin1(input + '.' + signature(input).toBase64(kBase64Url));
}

JwtCodec::Verified JwtCodec::verify(const QString& token, qint64 nowSecs) const
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3)
        return {std::nullopt, u"invalid JWT: token is malformed"_s};
    const auto header = decodePart(parts[0]);
    const auto claims = decodePart(parts[1]);
    if (!header || !claims)
        return {std::nullopt, u"invalid JWT: token is malformed"_s};
    if (header->value(u"alg"_s).toString() != u"HS256"_s)
        return {std::nullopt, u"invalid JWT: signing method is not allowed"_s};
    const auto given = QByteArray::fromBase64Encoding(parts[2], kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!given || !constantTimeEquals(*given, signature(parts[0] + '.' + parts[1])))
        return {std::nullopt, u"invalid JWT: signature is invalid"_s};
    const QJsonValue exp = claims->value(u"exp"_s);
    if (!exp.isDouble())
        return {std::nullopt, u"invalid JWT: token has no expiry"_s};
    if (static_cast<qint64>(exp.toDouble()) <= nowSecs)
        return {std::nullopt, u"JWT expired"_s};
    return {claims, {}};
}

QByteArray JwtCodec::signature(const QByteArray& signingInput) const
{
    return QMessageAuthenticationCode::hash(signingInput, m_secret, QCryptographicHash::Sha256);
}

} // namespace orvane::test
