#include "tracking/http_request_head.h"

#include <array>

namespace orvane {

namespace {

bool hasToken(const QByteArrayList& values, QByteArrayView token)
{
    for (const QByteArray& value : values) {
        for (const QByteArray& part : value.split(',')) {
            if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

bool isExtensionOrigin(const QByteArray& origin)
{
    static constexpr std::array<const char*, 4> kSchemes{"chrome-extension:", "moz-extension:",
                                                         "safari-web-extension:", "ms-browser-extension:"};
    const QByteArray lower = origin.toLower();
    for (const char* scheme : kSchemes) {
        if (lower.startsWith(scheme) && lower.size() > qsizetype(qstrlen(scheme)))
            return true;
    }
    return false;
}

} // namespace

QByteArrayList HttpRequestHead::values(const QByteArray& lowerCaseName) const
{
    QByteArrayList result;
    for (const auto& [name, value] : fields) {
        if (name == lowerCaseName)
            result.append(value);
    }
    return result;
}

bool HttpRequestHead::isWebSocketUpgrade() const
{
    return method == "GET" && hasToken(values("upgrade"), "websocket") && hasToken(values("connection"), "upgrade");
}

std::optional<QByteArray> HttpRequestHead::webSocketKey() const
{
    const QByteArrayList keys = values("sec-websocket-key");
    if (keys.size() != 1 || values("sec-websocket-version") != QByteArrayList{"13"})
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(keys.first(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 16)
        return std::nullopt;
    return keys.first();
}

std::optional<HttpRequestHead> parseHttpRequestHead(const QByteArray& head)
{
    const QByteArrayList lines = head.split('\n');
    const QByteArrayList requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/"))
        return std::nullopt;

    HttpRequestHead request{requestLine[0], requestLine[1], {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return std::nullopt;
        request.fields.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    return request;
}

bool isAllowedExtensionUpgrade(const HttpRequestHead& request, quint16 port)
{
    const QByteArrayList hosts = request.values("host");
    if (hosts.size() != 1)
        return false;
    const QByteArray host = hosts.first().toLower();
    const QByteArray portText = ':' + QByteArray::number(port);
    if (host != "127.0.0.1" + portText && host != "localhost" + portText)
        return false;

    const QByteArrayList origins = request.values("origin");
    return origins.isEmpty() || (origins.size() == 1 && isExtensionOrigin(origins.first()));
}

} // namespace orvane
