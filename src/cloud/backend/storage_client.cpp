#include "cloud/backend/storage_client.h"

#include "cloud/backend/bearer_gate.h"
#include "cloud/backend/http_transport.h"

#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QString encodedSegment(const QString& segment)
{
    if (segment.isEmpty() || segment == u"." || segment == u"..")
        throw std::invalid_argument("storage paths must not have empty, '.' or '..' segments");
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

// bucket/path with every segment percent-encoded.
QString objectPath(const QString& bucket, const QString& path)
{
    QStringList segments{encodedSegment(bucket)};
    for (const QString& segment : path.split(QLatin1Char('/')))
        segments << encodedSegment(segment);
    return segments.join(QLatin1Char('/'));
}

} // namespace

StorageClient::StorageClient(HttpTransport& http, BearerGate& gate, AccessTokenSource& tokens)
    : m_http(http), m_gate(gate), m_tokens(tokens)
{
}

QCoro::Task<QString> StorageClient::upload(QString bucket, QString path, QByteArray bytes, QString contentType,
                                           bool replace, std::optional<DataGeneration::Stamp> work)
{
    const CallStamp call = m_gate.stamp(std::move(work));
    HttpRequest request;
    request.method = "POST";
    request.path = u"/storage/v1/object/"_s + objectPath(bucket, path);
    request.body = bytes;
    request.contentType = contentType.isEmpty() ? QByteArray("application/octet-stream") : contentType.toUtf8();
    if (replace)
        request.headers.append(std::pair<QByteArray, QByteArray>("x-upsert", "true"));
    request.expected = ExpectedAnswer::Object;
    const HttpResponse response = co_await m_gate.send(m_tokens, call, std::move(request));
    const QString key = response.data.toObject().value(u"Key").toString();
    co_return key.isEmpty() ? bucket + QLatin1Char('/') + path : key;
}

QString StorageClient::publicUrl(const QString& bucket, const QString& path) const
{
    return m_http.config().baseUrl.toString(QUrl::FullyEncoded) + u"/storage/v1/object/public/"_s
        + objectPath(bucket, path);
}

} // namespace orvane
