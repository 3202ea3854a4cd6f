#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace orvane::test {

// One HTTP request as the stand-in received it; also the entry type of its request log.
struct StandinRequest {
    QString method;              // "GET", "POST", ...
    QString path;                // percent-encoded, as sent
    QString query;               // percent-encoded, as sent, without the "?"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const; // case-insensitive; empty when absent
    // The query split at "&" and "=", percent-decoded, "+" read as a space (as the hosted backend reads it).
    QList<QPair<QString, QString>> queryItems() const;
    QString queryValue(const QString& key) const;     // first value of key, empty when absent
};

} // namespace orvane::test
