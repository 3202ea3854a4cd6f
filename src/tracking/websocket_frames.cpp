#include "tracking/websocket_frames.h"

#include <utility>

namespace orvane::websocket {

namespace {

bool isKnown(quint8 code)
{
    switch (static_cast<OpCode>(code)) {
    case OpCode::Continuation:
    case OpCode::Text:
    case OpCode::Binary:
    case OpCode::Close:
    case OpCode::Ping:
    case OpCode::Pong:
        return true;
    }
    return false;
}

} // namespace

QByteArray encodeFrame(OpCode opCode, QByteArrayView payload)
{
    QByteArray frame;
    frame.reserve(payload.size() + 10);
    frame.append(char(0x80 | quint8(opCode)));
    const quint64 size = quint64(payload.size());
    if (size < 126) {
        frame.append(char(size));
    } else if (size <= 0xFFFF) {
        frame.append(char(126));
        frame.append(char(size >> 8));
        frame.append(char(size & 0xFF));
    } else {
        frame.append(char(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((size >> shift) & 0xFF));
    }
    frame.append(payload);
    return frame;
}

QByteArray encodeClose(quint16 code)
{
    const char payload[2] = {char(code >> 8), char(code & 0xFF)};
    return encodeFrame(OpCode::Close, QByteArrayView(payload, 2));
}

FrameReader::Result FrameReader::read(QByteArrayView bytes)
{
    Result result;
    if (!m_failure) {
        m_buffer.append(bytes);
        while (takeFrame(result)) {
        }
    }
    result.failure = m_failure;
    return result;
}

bool FrameReader::takeFrame(Result& result)
{
    if (m_failure || m_buffer.size() < 2)
        return false;
    const auto fail = [this](quint16 closeCode) {
        m_failure = closeCode;
        m_buffer.clear();
        m_message.clear();
        return false;
    };
    const auto* data = reinterpret_cast<const uchar*>(m_buffer.constData());
    const bool final = (data[0] & 0x80) != 0;
    const quint8 code = data[0] & 0x0F;
    const bool masked = (data[1] & 0x80) != 0;
    const quint8 shortLength = data[1] & 0x7F;
    const bool control = (code & 0x8) != 0;
    if ((data[0] & 0x70) != 0 || !masked || !isKnown(code) || (control && (!final || shortLength > 125)))
        return fail(kCloseProtocolError);
    // A continuation only inside a fragmented message, and no new message inside one.
    if (!control && (code == quint8(OpCode::Continuation)) != m_messageOpCode.has_value())
        return fail(kCloseProtocolError);

    const qsizetype lengthBytes = shortLength == 126 ? 2 : shortLength == 127 ? 8 : 0;
    if (m_buffer.size() < 2 + lengthBytes)
        return false;
    quint64 length = shortLength;
    if (lengthBytes > 0) {
        length = 0;
        for (qsizetype i = 0; i < lengthBytes; ++i)
            length = length << 8 | data[2 + i];
    }
    if (!control && length > quint64(m_maxMessageBytes - m_message.size()))
        return fail(kCloseTooBig);
    const qsizetype headerSize = 2 + lengthBytes + 4;
    if (m_buffer.size() < headerSize + qsizetype(length))
        return false;

    const uchar* mask = data + 2 + lengthBytes;
    QByteArray payload(m_buffer.constData() + headerSize, qsizetype(length));
    for (qsizetype i = 0; i < payload.size(); ++i)
        payload[i] = char(payload[i] ^ mask[i % 4]);
    m_buffer.remove(0, headerSize + qsizetype(length));

    if (control) {
        result.received.push_back({OpCode(code), std::move(payload)});
        return true;
    }
    if (!m_messageOpCode)
        m_messageOpCode = OpCode(code);
    m_message.append(payload);
    if (final) {
        result.received.push_back({*m_messageOpCode, std::exchange(m_message, {})});
        m_messageOpCode.reset();
    }
    return true;
}

} // namespace orvane::websocket
