#pragma once

#include "tracking/websocket_frames.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

namespace orvane {

// One connection of the extension link once its upgrade request has been let through: answers the handshake,
// reads the client's messages (text, and bytes read as strict UTF-8, where bytes that are not count as an empty
// message), answers pings and close frames, and sends text and pings. A frame that breaks the protocol (an
// unmasked one among them) or a message above the size limit closes the connection with the matching code.
class LinkConnection final : public QObject {
    Q_OBJECT
public:
    // Takes the socket, whose request head of headBytes (up to and with the blank line) is still unread; key is
    // the client's handshake key.
    LinkConnection(QTcpSocket* socket, qsizetype headBytes, const QByteArray& key, qsizetype maxMessageBytes,
                   QObject* parent = nullptr);

    bool isOpen() const;
    void sendText(const QString& text);
    void ping();
    void close(quint16 code); // sends the close frame, then ends the connection
    void abort();

signals:
    void messageReceived(const QString& text);
    void pongReceived();
    void closed(); // the connection ended, whichever side ended it; once

private:
    void readFrames();
    void onDisconnected();

    QTcpSocket* m_socket;
    websocket::FrameReader m_reader;
    bool m_closing = false;
    bool m_closed = false;
};

} // namespace orvane
