#include "client_frame.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"
#include "tracking/link_connection.h"
#include "tracking/local_ws_server.h"
#include "tracking/websocket_frames.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <stdexcept>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

class LocalWsServerTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        server = std::make_unique<LocalWsServer>(clock, 0);
        server->setOnClientConnected([this] { ++connectedCalls; });
        server->setOnAllClientsGone([this] { ++goneCalls; });
        server->setOnActiveTab([this](const QString& url, const std::optional<QString>& title) {
            tabs.append({url, title});
        });
        server->start();
    }

    void TearDown() override
    {
        server.reset();
        TempHomeTest::TearDown();
    }

    std::unique_ptr<QWebSocket> connectClient()
    {
        auto client = std::make_unique<QWebSocket>();
        QSignalSpy connected(client.get(), &QWebSocket::connected);
        client->open(QUrl(u"ws://127.0.0.1:%1/"_s.arg(server->port())));
        EXPECT_TRUE(connected.wait(3000));
        EXPECT_TRUE(QTest::qWaitFor([this] { return server->hasClients(); }, 30000));
        return client;
    }

    // Sends raw bytes to the port and returns the status line of the answer.
    QByteArray statusLineFor(const QByteArray& request, QTcpSocket& socket)
    {
        socket.connectToHost(QHostAddress::LocalHost, server->port());
        socket.write(request);
        if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 30000))
            return {};
        return socket.readLine().trimmed();
    }

    QByteArray upgradeRequest(const QByteArray& host, const QByteArray& extraFields = {}) const
    {
        return "GET / HTTP/1.1\r\nHost: " + host + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" + extraFields + "\r\n";
    }

    QByteArray loopbackHost() const { return "127.0.0.1:" + QByteArray::number(server->port()); }

    // A raw connection that completes the handshake and then sends nothing.
    std::unique_ptr<QTcpSocket> handshakenSocket()
    {
        auto socket = std::make_unique<QTcpSocket>();
        EXPECT_EQ(statusLineFor(upgradeRequest(loopbackHost()), *socket), "HTTP/1.1 101 Switching Protocols");
        return socket;
    }

    // Whether a raw client that completed the handshake gets the answer to a ping it sends now, and is still
    // connected then.
    static bool answersAPing(QTcpSocket& socket)
    {
        const QByteArray pong = websocket::encodeFrame(websocket::OpCode::Pong, "ping");
        QByteArray received;
        socket.write(test::clientFrame(0x89, "ping"));
        if (!QTest::qWaitFor([&] {
                received += socket.readAll();
                return received.endsWith(pong) || socket.state() == QAbstractSocket::UnconnectedState;
            }, 30000))
            return false;
        return received.endsWith(pong) && socket.state() == QAbstractSocket::ConnectedState;
    }

    test::FakeClock clock{test::localTime(2026, 3, 2, 9, 0, 0)};
    std::unique_ptr<LocalWsServer> server;
    int connectedCalls = 0;
    int goneCalls = 0;
    QList<std::pair<QString, std::optional<QString>>> tabs;
};

using test::clientFrame;

TEST_F(LocalWsServerTest, PlainHttpGets404)
{
    QTcpSocket socket;
    EXPECT_EQ(statusLineFor("GET / HTTP/1.1\r\nHost: " + loopbackHost() + "\r\n\r\n", socket), "HTTP/1.1 404 Not Found");
}

struct UpgradeCase {
    const char* name;
    const char* host; // "%" stands for the port
    const char* extraFields;
    const char* status;
};

void PrintTo(const UpgradeCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class LocalWsServerUpgrade : public LocalWsServerTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(LocalWsServerUpgrade, LetsOnlyTheExtensionThrough)
{
    QByteArray host = GetParam().host;
    host.replace('%', QByteArray::number(server->port()));
    QTcpSocket socket;
    EXPECT_EQ(statusLineFor(upgradeRequest(host, GetParam().extraFields), socket), QByteArray(GetParam().status));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalWsServerUpgrade,
    ::testing::Values(
        UpgradeCase{"NoOrigin", "127.0.0.1:%", "", "HTTP/1.1 101 Switching Protocols"},
        UpgradeCase{"ChromeExtension", "127.0.0.1:%", "Origin: chrome-extension://abcdef\r\n",
                    "HTTP/1.1 101 Switching Protocols"},
        UpgradeCase{"FirefoxExtensionOnLocalhost", "LOCALHOST:%", "Origin: moz-extension://1234-5678\r\n",
                    "HTTP/1.1 101 Switching Protocols"},
        UpgradeCase{"WebPage", "127.0.0.1:%", "Origin: https://evil.example\r\n", "HTTP/1.1 403 Forbidden"},
        UpgradeCase{"NullOrigin", "127.0.0.1:%", "Origin: null\r\n", "HTTP/1.1 403 Forbidden"},
        UpgradeCase{"SchemeAlone", "127.0.0.1:%", "Origin: chrome-extension:\r\n", "HTTP/1.1 403 Forbidden"},
        UpgradeCase{"TwoOrigins", "127.0.0.1:%",
                    "Origin: chrome-extension://abc\r\nOrigin: https://evil.example\r\n", "HTTP/1.1 403 Forbidden"},
        UpgradeCase{"ReboundHostName", "evil.example:%", "", "HTTP/1.1 403 Forbidden"},
        UpgradeCase{"HostWithoutPort", "127.0.0.1", "", "HTTP/1.1 403 Forbidden"},
        UpgradeCase{"OtherProtocolVersion", "127.0.0.1:%", "Sec-WebSocket-Version: 8\r\n", "HTTP/1.1 400 Bad Request"},
        UpgradeCase{"SecondKey", "127.0.0.1:%", "Sec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\n",
                    "HTTP/1.1 400 Bad Request"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalWsServerTest, ReportsTabsAndTracksTheConnection)
{
    auto first = connectClient();
    auto second = connectClient();
    EXPECT_EQ(connectedCalls, 1);

    first->sendTextMessage(uR"({"type":"activeTab","url":"https://example.org/a","title":"A"})"_s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return tabs.size() == 1; }, 30000));
    second->sendBinaryMessage("\"https://bad.net/\xff\""); // not UTF-8: ignored
    second->sendBinaryMessage(R"("https://news.net/")");
    ASSERT_TRUE(QTest::qWaitFor([this] { return tabs.size() == 2; }, 30000));
    EXPECT_EQ(tabs[0], std::make_pair(u"https://example.org/a"_s, std::optional(u"A"_s)));
    EXPECT_EQ(tabs[1], std::make_pair(u"https://news.net/"_s, std::optional<QString>()));
    ASSERT_TRUE(server->lastTabReport().has_value());
    EXPECT_EQ(server->lastTabReport()->url, u"https://news.net/");
    EXPECT_EQ(server->lastTabReport()->reportedAtMs, clock.nowMs());

    first->close();
    // The link reads the close, answers it and lets that client's connection go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->findChildren<LinkConnection*>().size() == 1; }, 30000));
    EXPECT_EQ(goneCalls, 0);
    EXPECT_TRUE(server->lastTabReport().has_value());

    second->close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return goneCalls == 1; }, 30000));
    EXPECT_FALSE(server->hasClients());
    EXPECT_FALSE(server->lastTabReport().has_value());
}

TEST_F(LocalWsServerTest, BroadcastsCloseTabToEveryClient)
{
    server->broadcastCommand({{u"type"_s, u"close_tab"_s}, {u"urlPattern"_s, u"example.org"_s}});

    auto first = connectClient();
    auto second = connectClient();
    QSignalSpy firstGot(first.get(), &QWebSocket::textMessageReceived);
    QSignalSpy secondGot(second.get(), &QWebSocket::textMessageReceived);
    server->broadcastCommand({{u"type"_s, u"close_tab"_s}, {u"urlPattern"_s, u"example.org"_s}});

    ASSERT_TRUE(firstGot.wait(3000) || firstGot.size() == 1);
    ASSERT_TRUE(secondGot.size() == 1 || secondGot.wait(3000));
    EXPECT_EQ(firstGot.at(0).at(0).toString(), uR"({"type":"close_tab","urlPattern":"example.org"})"_s);
    EXPECT_EQ(secondGot.at(0).at(0).toString(), uR"({"type":"close_tab","urlPattern":"example.org"})"_s);
}

TEST_F(LocalWsServerTest, DropsAClientThatStopsAnsweringPings)
{
    auto answering = connectClient();
    QTcpSocket silent; // completes the handshake, then never reads again
    ASSERT_EQ(statusLineFor(upgradeRequest(loopbackHost()), silent), "HTTP/1.1 101 Switching Protocols");
    for (int round = 0; round < 3; ++round) {
        clock.advanceSeconds(10);
        QTest::qWait(100); // the answering client's pong arrives
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.state() == QAbstractSocket::UnconnectedState; }, 30000));
    EXPECT_TRUE(server->hasClients());
    EXPECT_EQ(answering->state(), QAbstractSocket::ConnectedState);
}

TEST_F(LocalWsServerTest, AHalfSentRequestHeadIsDroppedAfterTheTimeOut)
{
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, server->port());
    ASSERT_TRUE(slow.waitForConnected(3000));
    slow.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"); // never finished
    QTest::qWait(50);
    clock.advance(LocalWsServer::kHeadTimeoutMs + 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return slow.state() == QAbstractSocket::UnconnectedState; }, 30000));
    connectClient(); // the extension still gets through
}

// A server nobody talks to must not wake up: the check of slow heads runs only while a head is awaited.
TEST_F(LocalWsServerTest, TheCheckOfSlowHeadsRunsOnlyWhileAHeadIsAwaited)
{
    const int idleTimers = clock.activeTimerCount(); // the ping timer
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, server->port());
    ASSERT_TRUE(slow.waitForConnected(3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clock.activeTimerCount() == idleTimers + 1; }, 30000));
    clock.advance(LocalWsServer::kHeadTimeoutMs + 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return slow.state() == QAbstractSocket::UnconnectedState; }, 30000));
    EXPECT_EQ(clock.activeTimerCount(), idleTimers);
}

TEST_F(LocalWsServerTest, ConnectionsBeyondTheCapCloseTheOldestHeadsSoTheExtensionGetsThrough)
{
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < LocalWsServer::kMaxPendingHeads + 3; ++i) {
        slow.push_back(std::make_unique<QTcpSocket>());
        slow.back()->connectToHost(QHostAddress::LocalHost, server->port());
        ASSERT_TRUE(slow.back()->waitForConnected(3000));
        slow.back()->write("GET / HTTP/1.1\r\n"); // never finished
    }
    const auto closed = [&] {
        return std::count_if(slow.begin(), slow.end(), [](const auto& socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed() == 3; }, 30000));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(slow[i]->state(), QAbstractSocket::UnconnectedState) << i;

    auto extension = connectClient();
    extension->sendTextMessage(uR"({"url":"https://b.org"})"_s);
    EXPECT_TRUE(QTest::qWaitFor([this] { return tabs.size() == 1; }, 30000));
    EXPECT_EQ(closed(), 4);
}

TEST_F(LocalWsServerTest, AFullLinkClosesTheIdlestClientForANewOne)
{
    auto reporting = connectClient();
    reporting->sendTextMessage(uR"({"url":"https://a.org"})"_s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return tabs.size() == 1; }, 30000));
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 1; i < LocalWsServer::kMaxClients; ++i) {
        clock.advance(1000);
        idle.push_back(handshakenSocket());
    }

    auto extension = connectClient();
    ASSERT_EQ(extension->state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.front()->state() == QAbstractSocket::UnconnectedState; }, 30000));
    extension->sendTextMessage(uR"({"url":"https://b.org"})"_s);
    EXPECT_TRUE(QTest::qWaitFor([this] { return tabs.size() == 2; }, 30000));
    EXPECT_EQ(reporting->state(), QAbstractSocket::ConnectedState);
    for (std::size_t i = 1; i < idle.size(); ++i)
        EXPECT_EQ(idle[i]->state(), QAbstractSocket::ConnectedState) << i;
}

TEST_F(LocalWsServerTest, WhenEveryClientHasReportedTheOneWithTheOldestReportMakesRoom)
{
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    const auto report = [&](QTcpSocket& socket) {
        const qsizetype before = tabs.size();
        clock.advance(1000);
        socket.write(clientFrame(0x81, R"({"url":"https://a.org"})"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return tabs.size() == before + 1; }, 30000));
    };
    for (int i = 0; i < LocalWsServer::kMaxClients; ++i) {
        clients.push_back(handshakenSocket());
        report(*clients.back());
    }
    report(*clients.front());

    auto extension = connectClient();
    EXPECT_TRUE(QTest::qWaitFor([&] { return clients[1]->state() == QAbstractSocket::UnconnectedState; }, 30000));
    // The link answers a ping from every client it still holds; one it closed gets the close and the end instead.
    for (std::size_t i = 0; i < clients.size(); ++i) {
        if (i != 1) {
            EXPECT_TRUE(answersAPing(*clients[i])) << i;
        }
    }
}

TEST_F(LocalWsServerTest, AClientSendingAnUnmaskedFrameIsClosed)
{
    auto socket = handshakenSocket();
    socket->readAll();
    socket->write(clientFrame(0x81, R"({"url":"https://a.org"})", false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, 30000));
    EXPECT_TRUE(tabs.isEmpty());
    EXPECT_TRUE(socket->readAll().endsWith(QByteArray("\x88\x02\x03\xea", 4))); // closed as a protocol error
    EXPECT_FALSE(server->hasClients());
}

TEST_F(LocalWsServerTest, AMaskedFrameFromARawClientIsRead)
{
    auto socket = handshakenSocket();
    socket->write(clientFrame(0x81, R"({"url":"https://a.org"})"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return tabs.size() == 1; }, 30000));
    EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);
}

TEST_F(LocalWsServerTest, AnOversizedMessageIsRefusedAndTheLinkStaysUsable)
{
    auto flooding = connectClient();
    flooding->sendTextMessage(uR"({"url":"https://a.org","title":"%1"})"_s.arg(
        QString(LocalWsServer::kMaxMessageBytes, u'x')));
    EXPECT_TRUE(QTest::qWaitFor([&] { return flooding->state() == QAbstractSocket::UnconnectedState; }, 30000));
    EXPECT_TRUE(tabs.isEmpty());

    auto extension = connectClient();
    extension->sendTextMessage(uR"({"url":"https://b.org","title":"B"})"_s);
    EXPECT_TRUE(QTest::qWaitFor([this] { return tabs.size() == 1; }, 30000));
}

TEST_F(LocalWsServerTest, StopClosesClientsAndForgetsTheTab)
{
    auto client = connectClient();
    client->sendTextMessage(uR"({"url":"https://example.org"})"_s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !tabs.isEmpty(); }, 30000));
    QSignalSpy closed(client.get(), &QWebSocket::disconnected);

    server->stop();
    EXPECT_EQ(goneCalls, 1);
    EXPECT_FALSE(server->lastTabReport().has_value());
    EXPECT_FALSE(server->isListening());
    EXPECT_TRUE(closed.size() == 1 || closed.wait(3000));
}

TEST_F(LocalWsServerTest, StartFailsWhenThePortIsTaken)
{
    LocalWsServer second(clock, server->port());
    EXPECT_THROW(second.start(), std::runtime_error);
}

} // namespace
} // namespace orvane
