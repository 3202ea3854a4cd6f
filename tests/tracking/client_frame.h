#pragma once

#include <QByteArray>

namespace orvane::test {

// A frame as a WebSocket client sends it: the first byte (FIN, reserved bits, op code), masked unless told
// otherwise, with the payload's length in the shortest form unless another length is declared.
inline QByteArray clientFrame(quint8 firstByte, const QByteArray& payload, bool masked = true,
                              qint64 declaredLength = -1)
{
    const quint64 length = declaredLength >= 0 ? quint64(declaredLength) : quint64(payload.size());
    QByteArray frame(1, char(firstByte));
    const char maskBit = masked ? char(0x80) : char(0);
    if (length < 126) {
        frame.append(char(maskBit | char(length)));
    } else if (length <= 0xFFFF) {
        frame.append(char(maskBit | 126));
        frame.append(char(length >> 8));
        frame.append(char(length & 0xFF));
    } else {
        frame.append(char(maskBit | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((length >> shift) & 0xFF));
    }
    if (!masked)
        return frame + payload;
    const QByteArray mask("\xa1\x02\xf3\x44", 4);
    frame.append(mask);
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame.append(char(payload[i] ^ mask[i % 4]));
    return frame;
}

} // namespace orvane::test
