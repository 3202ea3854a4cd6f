#pragma once

#include "support/standin/error_report.h"
#include "support/standin/standin_reply.h"
#include "support/standin/standin_request.h"

#include <QList>
#include <QString>

namespace orvane::test {

// The error-reporting service's envelope endpoint, POST /api/<project>/envelope/: checks the public key of the
// X-Sentry-Auth header (or the sentry_key parameter), parses the newline-separated envelope and keeps it.
class ErrorReportReceiver final {
public:
    ErrorReportReceiver(QString projectId, QString publicKey);

    QString projectId() const { return m_projectId; }
    QString publicKey() const { return m_publicKey; }
    StandinReply handle(const StandinRequest& request, const QString& projectId);
    QList<ErrorReport> reports() const { return m_reports; }
    void clear() { m_reports.clear(); }

    // Throws StandinHttpError (400) for an envelope that does not parse.
    static ErrorReport parse(const QByteArray& body);

private:
    QString m_projectId;
    QString m_publicKey;
    QList<ErrorReport> m_reports;
};

} // namespace orvane::test
