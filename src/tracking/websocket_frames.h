#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

namespace orvane {

// The frames of the WebSocket protocol as the server side of the extension link reads and writes them: no
// extensions, no subprotocols.
namespace websocket {

enum class OpCode : quint8 { Continuation = 0x0, Text = 0x1, Binary = 0x2, Close = 0x8, Ping = 0x9, Pong = 0xA };

// Close codes the link sends.
inline constexpr quint16 kCloseNormal = 1000;
inline constexpr quint16 kCloseGoingAway = 1001;
inline constexpr quint16 kCloseProtocolError = 1002;
inline constexpr quint16 kCloseTooBig = 1009;

// One whole frame from the server: final, never masked.
QByteArray encodeFrame(OpCode opCode, QByteArrayView payload);
QByteArray encodeClose(quint16 code);

// What a client sent: a whole message (fragments joined) or a control frame, with its unmasked payload.
struct Received {
    OpCode opCode;
    QByteArray payload;
};

// Reads a client's frames from bytes as they arrive. A client must mask every frame, so an unmasked frame is a
// protocol error, as are reserved bits or op codes, a control frame that is fragmented or longer than 125 bytes,
// and a continuation without a message to continue (or a new message inside one). A message longer than the
// limit fails as soon as its length is known, before its bytes are held. After a failure nothing more is read.
class FrameReader final {
public:
    struct Result {
        std::vector<Received> received;
        std::optional<quint16> failure; // the close code of the protocol error that ended the reading
    };

    explicit FrameReader(qsizetype maxMessageBytes) : m_maxMessageBytes(maxMessageBytes) {}

    Result read(QByteArrayView bytes);

private:
    // Takes one whole frame from the front of the buffer into the result; false when more bytes are needed or
    // the reading failed.
    bool takeFrame(Result& result);

    qsizetype m_maxMessageBytes;
    QByteArray m_buffer;
    std::optional<OpCode> m_messageOpCode; // of the fragmented message under way
    QByteArray m_message;
    std::optional<quint16> m_failure;
};

} // namespace websocket
} // namespace orvane
