#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace orvane::test {

using namespace Qt::StringLiterals;

// One item of a received error-report envelope: its header line and its payload bytes.
struct EnvelopeItem {
    QJsonObject header;
    QByteArray payload;

    QString type() const { return header.value(u"type"_s).toString(); }
    QJsonObject json() const; // the payload read as a JSON object (empty when it is not one)
};

// One envelope as the error-report receiver stored it.
struct ErrorReport {
    QString projectId;
    QByteArray authHeader; // the X-Sentry-Auth header as sent
    QJsonObject header;
    QList<EnvelopeItem> items;

    QJsonObject event() const; // the payload of the first "event" item (empty when there is none)
};

} // namespace orvane::test
