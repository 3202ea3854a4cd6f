#include "cloud/error_reporting/error_dsn.h"

using namespace Qt::StringLiterals;

namespace orvane {

std::optional<ErrorDsn> ErrorDsn::parse(const QString& dsn, const QString& fallbackKey)
{
    const QUrl url(dsn.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
        return std::nullopt;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    ErrorDsn parsed;
    parsed.projectId = path.mid(slash + 1);
    parsed.publicKey = url.userName().isEmpty() ? fallbackKey : url.userName();
    if (parsed.projectId.isEmpty() || parsed.publicKey.isEmpty())
        return std::nullopt;
    parsed.text = dsn.trimmed();
    QUrl endpoint;
    endpoint.setScheme(url.scheme());
    endpoint.setHost(url.host());
    endpoint.setPort(url.port());
    endpoint.setPath(path.left(slash) + u"/api/"_s + parsed.projectId + u"/envelope/"_s);
    parsed.envelopeUrl = endpoint;
    return parsed;
}

} // namespace orvane
