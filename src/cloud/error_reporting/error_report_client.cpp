#include "cloud/error_reporting/error_report_client.h"

#include "build_settings.h"
#include "cloud/backend/backend_error.h"
#include "cloud/backend/timed_request.h"
#include "cloud/error_reporting/secret_scrubber.h"
#include "core/clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QStringList>
#include <QUuid>

namespace orvane {

namespace {

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Frames oldest first, as the service orders them; the given stack is innermost first.
QJsonArray framesOf(const QString& stack)
{
    QJsonArray frames;
    const QStringList lines = stack.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QString frame = line->trimmed();
        if (!frame.isEmpty())
            frames.append(QJsonObject{{QStringLiteral("function"), scrubSecrets(frame)}});
    }
    return frames;
}

} // namespace

ErrorReportClient::ErrorReportClient(std::optional<ErrorDsn> dsn, QString release, const Clock& clock)
    : m_dsn(std::move(dsn)), m_release(std::move(release)), m_clock(clock)
{
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

std::optional<ErrorDsn> ErrorReportClient::dsnFromBuildSettings()
{
    return ErrorDsn::parse(QString::fromUtf8(build::kErrorReportingUrl), QString::fromUtf8(build::kErrorReportingKey));
}

QByteArray ErrorReportClient::envelope(const ReportedError& error, const QString& context,
                                       const QString& eventId) const
{
    const QString now = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs(), Qt::UTC).toString(Qt::ISODateWithMs);

    QJsonObject exception{{QStringLiteral("type"), scrubSecrets(error.type)},
                          {QStringLiteral("value"), scrubSecrets(error.message)}};
    const QJsonArray frames = framesOf(error.stack);
    if (!frames.isEmpty())
        exception.insert(QStringLiteral("stacktrace"), QJsonObject{{QStringLiteral("frames"), frames}});

    const QJsonObject event{
        {QStringLiteral("event_id"), eventId},
        {QStringLiteral("timestamp"), now},
        {QStringLiteral("platform"), QStringLiteral("native")},
        {QStringLiteral("level"), QStringLiteral("error")},
        {QStringLiteral("environment"), QStringLiteral("production")},
        {QStringLiteral("release"), m_release},
        {QStringLiteral("tags"), QJsonObject{{QStringLiteral("context"), scrubSecrets(context)}}},
        {QStringLiteral("exception"), QJsonObject{{QStringLiteral("values"), QJsonArray{exception}}}},
    };
    const QByteArray payload = compact(event);
    const QJsonObject header{{QStringLiteral("event_id"), eventId},
                             {QStringLiteral("sent_at"), now},
                             {QStringLiteral("dsn"), m_dsn ? m_dsn->text : QString()}};
    const QJsonObject itemHeader{{QStringLiteral("type"), QStringLiteral("event")},
                                 {QStringLiteral("length"), payload.size()}};
    return compact(header) + '\n' + compact(itemHeader) + '\n' + payload + '\n';
}

QCoro::Task<QString> ErrorReportClient::capture(ReportedError error, QString context)
{
    if (!m_dsn)
        co_return QString();
    const QString eventId = QUuid::createUuid().toString(QUuid::Id128);
    QNetworkRequest request(m_dsn->envelopeUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-sentry-envelope"));
    request.setRawHeader("X-Sentry-Auth", "Sentry sentry_version=7, sentry_key=" + m_dsn->publicKey.toUtf8()
                                              + ", sentry_client=orvane/" + QByteArray(build::kVersion));
    const HttpResponse response = co_await sendTimedRequest(m_network, m_clock, request, "POST",
                                                            envelope(error, context, eventId), kTimeout);
    if (!response.isSuccess())
        throw BackendError::fromResponse(response.status, response.body);
    co_return eventId;
}

} // namespace orvane
