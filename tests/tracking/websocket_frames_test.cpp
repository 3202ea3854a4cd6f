#include "client_frame.h"
#include "tracking/websocket_frames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace orvane::websocket {
namespace {

constexpr qsizetype kLimit = 300;

using test::clientFrame;

struct ReadCase {
    const char* name;
    QByteArray bytes;
    std::vector<std::pair<OpCode, QByteArray>> received;
    std::optional<quint16> failure;
};

void PrintTo(const ReadCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class FrameReading : public ::testing::TestWithParam<ReadCase> {};

// The same bytes read at once and one at a time give the same frames and the same failure.
TEST_P(FrameReading, ReadsWholeFramesAndStopsAtTheFirstProtocolError)
{
    for (const bool byteByByte : {false, true}) {
        FrameReader reader(kLimit);
        std::vector<std::pair<OpCode, QByteArray>> received;
        std::optional<quint16> failure;
        const QByteArray& bytes = GetParam().bytes;
        for (qsizetype at = 0; at < bytes.size(); at += byteByByte ? 1 : bytes.size()) {
            const FrameReader::Result result = reader.read(QByteArrayView(bytes).sliced(at, byteByByte ? 1 : bytes.size()));
            for (const Received& frame : result.received)
                received.emplace_back(frame.opCode, frame.payload);
            failure = result.failure;
        }
        EXPECT_EQ(received, GetParam().received) << (byteByByte ? "byte by byte" : "at once");
        EXPECT_EQ(failure, GetParam().failure) << (byteByByte ? "byte by byte" : "at once");
    }
}

const QByteArray kHello("hello");

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameReading,
    ::testing::Values(
        ReadCase{"TextAndBinary", clientFrame(0x81, kHello) + clientFrame(0x82, "\x01\x02"),
                 {{OpCode::Text, kHello}, {OpCode::Binary, "\x01\x02"}}, std::nullopt},
        ReadCase{"FragmentsJoinedAroundAPing",
                 clientFrame(0x01, "hel") + clientFrame(0x89, "p") + clientFrame(0x80, "lo"),
                 {{OpCode::Ping, "p"}, {OpCode::Text, kHello}}, std::nullopt},
        ReadCase{"SixteenBitLength", clientFrame(0x81, QByteArray(200, 'x')), {{OpCode::Text, QByteArray(200, 'x')}},
                 std::nullopt},
        ReadCase{"UnmaskedFrame", clientFrame(0x81, kHello) + clientFrame(0x81, kHello, false) + clientFrame(0x81, kHello),
                 {{OpCode::Text, kHello}}, kCloseProtocolError},
        ReadCase{"ReservedBit", clientFrame(0xC1, kHello), {}, kCloseProtocolError},
        ReadCase{"ReservedOpCode", clientFrame(0x83, kHello), {}, kCloseProtocolError},
        ReadCase{"FragmentedPing", clientFrame(0x09, "p"), {}, kCloseProtocolError},
        ReadCase{"LongClose", clientFrame(0x88, QByteArray(126, 'x')), {}, kCloseProtocolError},
        ReadCase{"ContinuationWithoutMessage", clientFrame(0x80, kHello), {}, kCloseProtocolError},
        ReadCase{"NewMessageInsideOne", clientFrame(0x01, "hel") + clientFrame(0x81, "lo"), {}, kCloseProtocolError},
        ReadCase{"MessageOverTheLimit", clientFrame(0x01, QByteArray(200, 'x')) + clientFrame(0x80, QByteArray(101, 'x')),
                 {}, kCloseTooBig},
        // Only the head of a frame that declares 4 GiB: refused before its bytes come.
        ReadCase{"HugeDeclaredLength", clientFrame(0x82, {}, true, 0x1'0000'0000).left(14), {}, kCloseTooBig}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameWriting, ServerFramesAreFinalUnmaskedAndUseTheShortestLength)
{
    EXPECT_EQ(encodeFrame(OpCode::Text, "hi"), QByteArray("\x81\x02hi"));
    EXPECT_EQ(encodeFrame(OpCode::Text, QByteArray(300, 'x')).left(4), QByteArray("\x81\x7e\x01\x2c"));
    EXPECT_EQ(encodeFrame(OpCode::Binary, QByteArray(70000, 'x')).left(10),
              QByteArray("\x82\x7f\x00\x00\x00\x00\x00\x01\x11\x70", 10));
    EXPECT_EQ(encodeClose(kCloseProtocolError), QByteArray("\x88\x02\x03\xea", 4));
}

} // namespace
} // namespace orvane::websocket
