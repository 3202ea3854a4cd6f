#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

#include <optional>
#include <utility>

namespace orvane {

// The request line and header fields of one HTTP/1.1 request, as the local link reads it before deciding
// whether to upgrade the connection to a WebSocket.
struct HttpRequestHead {
    QByteArray method;
    QByteArray target;
    QList<std::pair<QByteArray, QByteArray>> fields; // names lower-case, values trimmed, in order

    QByteArrayList values(const QByteArray& lowerCaseName) const;
    bool isWebSocketUpgrade() const;
    // The client's handshake key, when it asks for version 13 of the protocol with a key of 16 bytes.
    std::optional<QByteArray> webSocketKey() const;
};

// Parses the bytes before the blank line that ends a request head; nothing when they are not HTTP.
std::optional<HttpRequestHead> parseHttpRequestHead(const QByteArray& head);

// Only the browser extension may open the link: a page's script sends its own Origin, and a page reaching
// the port through a rebound host name sends that name as Host.
bool isAllowedExtensionUpgrade(const HttpRequestHead& request, quint16 port);

} // namespace orvane
