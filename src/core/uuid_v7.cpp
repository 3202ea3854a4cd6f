#include "core/uuid_v7.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <mutex>

namespace orvane {

QUuid uuidV7At(qint64 unixMs, quint16 sequence, quint64 random)
{
    const quint64 ms = static_cast<quint64>(unixMs) & 0xFFFF'FFFF'FFFFull;
    // rand_a (12 bits) holds the sequence within the millisecond; rand_b (62 bits) follows the variant bits 10.
    const auto byte = [random](int shift) { return static_cast<uchar>(random >> shift); };
    return QUuid(static_cast<uint>(ms >> 16), static_cast<ushort>(ms), static_cast<ushort>(0x7000 | (sequence & 0x0FFF)),
                 static_cast<uchar>(0x80 | ((random >> 56) & 0x3F)), byte(48), byte(40), byte(32), byte(24), byte(16),
                 byte(8), byte(0));
}

QUuid createUuidV7()
{
    static std::mutex mutex;
    static qint64 lastMs = 0;
    static quint16 sequence = 0;
    qint64 ms = QDateTime::currentMSecsSinceEpoch();
    {
        std::lock_guard lock(mutex);
        if (ms > lastMs) {
            lastMs = ms;
            sequence = static_cast<quint16>(QRandomGenerator::global()->bounded(0x400)); // room to count up
        } else if (++sequence > 0x0FFF) {
            // The millisecond's counter ran out (or the clock went back): borrow the next millisecond.
            ++lastMs;
            sequence = 0;
        }
        ms = lastMs;
    }
    return uuidV7At(ms, sequence, QRandomGenerator::global()->generate64());
}

QString newUuidV7Text()
{
    return createUuidV7().toString(QUuid::WithoutBraces);
}

} // namespace orvane
