#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvane {

// The address of the error-reporting service: http(s)://<public key>@<host>[:port][/path]/<project id>.
struct ErrorDsn {
    QString text;      // the whole DSN, as the envelope header names it
    QString publicKey;
    QString projectId;
    QUrl envelopeUrl;  // <scheme>://<host>[:port][/path]/api/<project id>/envelope/

    // Nothing for an empty or malformed DSN. A DSN without a key takes fallbackKey.
    static std::optional<ErrorDsn> parse(const QString& dsn, const QString& fallbackKey = {});
};

} // namespace orvane
