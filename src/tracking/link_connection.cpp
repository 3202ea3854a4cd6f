#include "tracking/link_connection.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QTcpSocket>

namespace orvane {

namespace {

// Bytes that are not valid UTF-8 count as an empty message.
QString decodeStrictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    return decoder.hasError() ? QString() : text;
}

QByteArray handshakeAnswer(const QByteArray& key)
{
    const QByteArray accept =
        QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: "
           + accept + "\r\n\r\n";
}

} // namespace

LinkConnection::LinkConnection(QTcpSocket* socket, qsizetype headBytes, const QByteArray& key,
                               qsizetype maxMessageBytes, QObject* parent)
    : QObject(parent), m_socket(socket), m_reader(maxMessageBytes)
{
    m_socket->setParent(this);
    m_socket->read(headBytes);
    m_socket->write(handshakeAnswer(key));
    connect(m_socket, &QTcpSocket::readyRead, this, &LinkConnection::readFrames);
    connect(m_socket, &QTcpSocket::disconnected, this, &LinkConnection::onDisconnected);
    // Frames sent right behind the request head wait for the owner to listen.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &LinkConnection::readFrames, Qt::QueuedConnection);
}

bool LinkConnection::isOpen() const
{
    return !m_closing && m_socket->state() == QAbstractSocket::ConnectedState;
}

void LinkConnection::sendText(const QString& text)
{
    if (isOpen())
        m_socket->write(websocket::encodeFrame(websocket::OpCode::Text, text.toUtf8()));
}

void LinkConnection::ping()
{
    if (isOpen())
        m_socket->write(websocket::encodeFrame(websocket::OpCode::Ping, {}));
}

void LinkConnection::close(quint16 code)
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(websocket::encodeClose(code));
    m_socket->disconnectFromHost();
}

void LinkConnection::abort()
{
    m_closing = true;
    m_socket->abort();
}

void LinkConnection::readFrames()
{
    if (m_closing)
        return;
    const websocket::FrameReader::Result result = m_reader.read(m_socket->readAll());
    for (const websocket::Received& frame : result.received) {
        switch (frame.opCode) {
        case websocket::OpCode::Text:
        case websocket::OpCode::Binary:
            emit messageReceived(decodeStrictUtf8(frame.payload));
            break;
        case websocket::OpCode::Ping:
            m_socket->write(websocket::encodeFrame(websocket::OpCode::Pong, frame.payload));
            break;
        case websocket::OpCode::Pong:
            emit pongReceived();
            break;
        case websocket::OpCode::Close:
            close(websocket::kCloseNormal);
            break;
        case websocket::OpCode::Continuation: // the reader hands fragments over joined
            break;
        }
        if (m_closing) // closed by the client, or by a listener
            return;
    }
    if (result.failure)
        close(*result.failure);
}

void LinkConnection::onDisconnected()
{
    m_closing = true;
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
}

} // namespace orvane
