#pragma once

#include "cloud/error_reporting/error_dsn.h"
#include "cloud/error_reporting/reported_error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QString>

#include <chrono>
#include <optional>

namespace orvane {

class Clock;

// Sends error events to the error-reporting service as envelopes over HTTP(S): environment "production",
// the "context" tag, the stack where one is given, the application version as release. Every text is
// scrubbed of tokens, keys and passwords first. Without a DSN it is off and sends nothing.
class ErrorReportClient final {
public:
    ErrorReportClient(std::optional<ErrorDsn> dsn, QString release, const Clock& clock);

    // The DSN and key of the build settings.
    static std::optional<ErrorDsn> dsnFromBuildSettings();

    static constexpr std::chrono::milliseconds kTimeout{10'000};

    bool isEnabled() const { return m_dsn.has_value(); }

    // Sends one event; returns its id (empty when off). Throws BackendError when the service refuses it or
    // cannot be reached.
    QCoro::Task<QString> capture(ReportedError error, QString context);

    // The envelope body for one event (header, item header, event), as sent.
    QByteArray envelope(const ReportedError& error, const QString& context, const QString& eventId) const;

private:
    std::optional<ErrorDsn> m_dsn;
    QString m_release;
    const Clock& m_clock;
    QNetworkAccessManager m_network;
};

} // namespace orvane
