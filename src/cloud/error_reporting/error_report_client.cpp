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

using namespace Qt::StringLiterals;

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
            frames.append(QJsonObject{{u"function"_s, scrubSecrets(frame)}});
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

    QJsonObject exception{{u"type"_s, scrubSecrets(error.type)},
                          {u"value"_s, scrubSecrets(error.message)}};
    const QJsonArray frames = framesOf(error.stack);
    if (!frames.isEmpty())
        exception.insert(u"stacktrace"_s, QJsonObject{{u"frames"_s, frames}});

    const QJsonObject event{
        {u"event_id"_s, eventId},
        {u"timestamp"_s, now},
        {u"platform"_s, u"native"_s},
        {u"level"_s, u"error"_s},
        {u"environment"_s, u"production"_s},
        {u"release"_s, m_release},
        {u"tags"_s, QJsonObject{{u"context"_s, scrubSecrets(context)}}},
        {u"exception"_s, QJsonObject{{u"values"_s, QJsonArray{exception}}}},
    };
    const QByteArray payload = compact(event);
    const QJsonObject header{{u"event_id"_s, eventId},
                             {u"sent_at"_s, now},
                             {u"dsn"_s, m_dsn ? m_dsn->text : QString()}};
    const QJsonObject itemHeader{{u"type"_s, u"event"_s},
                                 {u"length"_s, payload.size()}};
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
        throw BackendError::fromResponse(response);
    co_return eventId;
}

} // namespace orvane
