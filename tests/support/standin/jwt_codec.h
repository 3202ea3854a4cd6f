#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace orvane::test {

// HS256 JSON Web Tokens: signs claims and checks a token's header, signature and expiry.
class JwtCodec final {
public:
    explicit JwtCodec(QByteArray secret);

    QString sign(const QJsonObject& claims) const;

    struct Verified {
        std::optional<QJsonObject> claims; // set when the token is good
        QString error;                     // why it is not
    };
    // Only HS256 with this secret is accepted; "exp" is required and must lie after nowSecs.
    Verified verify(const QString& token, qint64 nowSecs) const;

private:
    QByteArray signature(const QByteArray& signingInput) const;

    QByteArray m_secret;
};

} // namespace orvane::test
