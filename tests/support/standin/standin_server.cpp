#include "support/standin/standin_server.h"

#include "support/standin/ai_functions.h"
#include "support/standin/error_report_receiver.h"
#include "support/standin/failure_plan.h"
#include "support/standin/realtime_hub.h"
#include "support/standin/remote_services.h"
#include "support/standin/standin_auth.h"
#include "support/standin/standin_clock.h"
#include "support/standin/standin_router.h"
#include "support/standin/table_store.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace orvane::test {

using namespace Qt::StringLiterals;

namespace {

const QString kPublishableKey = u"standin-publishable-key"_s;
const QString kErrorReportingKey = u"standinerrorkey"_s;
const QString kErrorReportingProject = u"1"_s;
const QString kRealtimePath = u"/realtime/v1/websocket"_s;

QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return u"GET"_s;
    case QHttpServerRequest::Method::Put: return u"PUT"_s;
    case QHttpServerRequest::Method::Delete: return u"DELETE"_s;
    case QHttpServerRequest::Method::Post: return u"POST"_s;
    case QHttpServerRequest::Method::Head: return u"HEAD"_s;
    case QHttpServerRequest::Method::Options: return u"OPTIONS"_s;
    case QHttpServerRequest::Method::Patch: return u"PATCH"_s;
    default: return u"OTHER"_s;
    }
}

StandinRequest toStandinRequest(const QHttpServerRequest& request)
{
    return {methodName(request.method()), request.url().path(QUrl::FullyEncoded),
            request.url().query(QUrl::FullyEncoded), request.headers(), request.body()};
}

bool isWebSocketUpgrade(const QHttpServerRequest& request)
{
    return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

void write(QHttpServerResponder& responder, const StandinReply& reply)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    if (!reply.contentType.isEmpty())
        responder.writeHeader("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
}

QByteArray randomSecret()
{
    QByteArray secret(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(secret.begin(), secret.end());
    return secret;
}

} // namespace

StandinServer::StandinServer(quint16 port, QObject* parent)
    : QAbstractHttpServer(parent),
      m_clock(std::make_unique<StandinClock>()),
      m_auth(std::make_unique<StandinAuth>(*m_clock, randomSecret())),
      m_tables(std::make_unique<TableStore>(*m_clock)),
      m_storage(std::make_unique<ObjectStorage>()),
      m_errorReports(std::make_unique<ErrorReportReceiver>(kErrorReportingProject, kErrorReportingKey)),
      m_failures(std::make_unique<FailurePlan>()),
      m_router(std::make_unique<StandinRouter>(
          StandinRouter::Services{*m_auth, *m_tables, *m_storage, *m_errorReports, m_functions, m_procedures},
          kPublishableKey)),
      m_realtime(std::make_unique<RealtimeHub>(*m_tables, *m_auth, *m_clock, kPublishableKey))
{
    for (const QString& table : {u"remote_config"_s, u"notices"_s, u"legal_documents"_s})
        m_tables->setPublicReadable(table, true);
    m_tables->setChangeListener([this](const RowChange& change) { m_realtime->publish(change); });
    m_batchSync = std::make_unique<BatchSyncFunction>(*m_tables);
    registerFunction(u"batch-sync"_s,
                     [this](const QString& userId, const QJsonValue& body) { return m_batchSync->handle(userId, body); });
    registerAiFunctions(*this);
    installRemoteServices(*this, *m_tables);
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &StandinServer::acceptWebSockets);
    m_port = listen(QHostAddress::LocalHost, port);
    if (m_port == 0)
        throw std::runtime_error("the stand-in backend cannot listen on 127.0.0.1:" + std::to_string(port));
}

StandinServer::~StandinServer()
{
    m_tables->setChangeListener({});
}

QString StandinServer::url() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_port);
}

QString StandinServer::publishableKey() const
{
    return kPublishableKey;
}

QString StandinServer::errorReportingDsn() const
{
    return u"http://%1@127.0.0.1:%2/%3"_s.arg(kErrorReportingKey).arg(m_port).arg(kErrorReportingProject);
}

void StandinServer::setNow(const QDateTime& now)
{
    m_clock->setNow(now);
    m_tables->restartStamps();
}

QDateTime StandinServer::now() const
{
    return m_clock->now();
}

void StandinServer::setAutoConfirm(bool autoConfirm)
{
    m_auth->setAutoConfirm(autoConfirm);
}

void StandinServer::setAccessTokenLifetime(std::chrono::seconds lifetime)
{
    m_auth->setAccessTokenLifetime(lifetime);
}

QString StandinServer::createUser(const QString& email, const QString& password, const QJsonObject& metadata,
                                  bool confirmed)
{
    return m_auth->createUser(email, password, metadata, confirmed);
}

bool StandinServer::confirmUser(const QString& email)
{
    return m_auth->confirmUser(email);
}

void StandinServer::forgetUsers()
{
    m_auth->forgetUsers();
}

QString StandinServer::userId(const QString& email) const
{
    return m_auth->userId(email);
}

QJsonObject StandinServer::createSession(const QString& userId)
{
    return m_auth->createSession(userId);
}

QString StandinServer::signToken(const QJsonObject& claims) const
{
    return m_auth->signToken(claims);
}

QList<QJsonObject> StandinServer::rows(const QString& table) const
{
    return m_tables->rows(table);
}

QJsonObject StandinServer::insertRow(const QString& table, const QJsonObject& row)
{
    return insertRows(table, {row}).first();
}

QList<QJsonObject> StandinServer::insertRows(const QString& table, const QList<QJsonObject>& rows)
{
    return m_tables->insert(StandinCaller::administrator(), table, rows, TableStore::OnConflict::Merge);
}

void StandinServer::setPublicReadable(const QString& table, bool readable)
{
    m_tables->setPublicReadable(table, readable);
}

TableStore& StandinServer::tables()
{
    return *m_tables;
}

void StandinServer::registerFunction(const QString& name, StandinHandler handler)
{
    m_functions.insert(name, std::move(handler));
}

void StandinServer::registerRpc(const QString& name, StandinHandler handler)
{
    m_procedures.insert(name, std::move(handler));
}

void StandinServer::setBatchRowFailure(BatchSyncFunction::RowFailure failure)
{
    m_batchSync->setRowFailure(std::move(failure));
}

void StandinServer::setLeftOutOfWriteAnswers(TableStore::RowFilter filter)
{
    m_tables->setLeftOutOfAnswers(std::move(filter));
}

void StandinServer::putPublicObject(const QString& bucket, const QString& path, const QByteArray& data)
{
    m_storage->setBucketPublic(bucket, true);
    m_storage->put(bucket, path, {data, "application/octet-stream"});
}

std::optional<StoredObject> StandinServer::storageObject(const QString& bucket, const QString& path) const
{
    return m_storage->object(bucket, path);
}

QString StandinServer::publicUrl(const QString& bucket, const QString& path) const
{
    return url() + u"/storage/v1/object/public/"_s + bucket + u'/' + path;
}

QList<ErrorReport> StandinServer::errorReports() const
{
    return m_errorReports->reports();
}

void StandinServer::failNext(const QString& pathPrefix, int status, const QByteArray& body, int count)
{
    m_failures->failNext(pathPrefix, status, body, count);
}

void StandinServer::answerNext(const QString& pathPrefix, const StandinReply& reply, int count)
{
    m_failures->answerNext(pathPrefix, reply, count);
}

void StandinServer::setDelay(const QString& pathPrefix, int ms)
{
    m_failures->setDelay(pathPrefix, ms);
}

void StandinServer::rewriteAnswers(const QString& pathPrefix, std::function<void(StandinReply&)> rewrite)
{
    m_failures->rewriteAnswers(pathPrefix, std::move(rewrite));
}

void StandinServer::clearFailures()
{
    m_failures->clear();
}

void StandinServer::truncateNext(const QString& pathPrefix, int bytes)
{
    m_truncations.insert(pathPrefix, bytes);
}

void StandinServer::dropRealtimeSockets()
{
    m_realtime->dropAll();
}

void StandinServer::holdAnswers(const QString& pathPrefix)
{
    m_heldPrefix = pathPrefix;
}

void StandinServer::releaseHeldAnswers()
{
    m_heldPrefix.clear();
    for (const HeldAnswer& held : std::exchange(m_heldAnswers, {})) {
        if (held.socket && held.socket->state() == QAbstractSocket::ConnectedState)
            write(*held.responder, held.reply);
    }
}

void StandinServer::goDown()
{
    m_down = true;
    for (QTcpServer* listener : servers())
        listener->close();
    m_realtime->dropAll();
}

void StandinServer::comeUp()
{
    m_down = false;
    for (QTcpServer* listener : servers()) {
        if (!listener->listen(QHostAddress::LocalHost, m_port))
            throw std::runtime_error("the stand-in backend cannot listen again on port " + std::to_string(m_port));
    }
}

void StandinServer::hang()
{
    m_hanging = true;
    for (QTcpServer* listener : servers())
        listener->close();
    m_realtime->hangAll();
    m_hungListener = std::make_unique<QTcpServer>();
    connect(m_hungListener.get(), &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_hungListener->nextPendingConnection())
            socket->setParent(&m_hungConnections);
    });
    if (!m_hungListener->listen(QHostAddress::LocalHost, m_port))
        throw std::runtime_error("the stand-in backend cannot hang on port " + std::to_string(m_port));
}

void StandinServer::answersAgain()
{
    m_hanging = false;
    m_hungListener.reset();
    for (QTcpServer* listener : servers()) {
        if (!listener->listen(QHostAddress::LocalHost, m_port))
            throw std::runtime_error("the stand-in backend cannot listen again on port " + std::to_string(m_port));
    }
}

int StandinServer::hungConnectionCount() const
{
    return int(m_hungConnections.children().size());
}

int StandinServer::answersKeptBack() const
{
    const auto open = [](const QTcpSocket* socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    };
    qsizetype kept = std::count_if(m_heldAnswers.begin(), m_heldAnswers.end(),
                                   [&open](const HeldAnswer& held) { return open(held.socket); });
    for (const QList<QPointer<QTcpSocket>>* sockets : {&m_delayedAnswers, &m_hungRequests})
        kept += std::count_if(sockets->begin(), sockets->end(), open);
    for (const QObject* hung : m_hungConnections.children())
        kept += open(static_cast<const QTcpSocket*>(hung)) ? 1 : 0;
    return int(kept) + m_realtime->repliesKeptBack();
}

int StandinServer::realtimeConnectionCount() const
{
    return m_realtime->connectionCount();
}

QStringList StandinServer::realtimeChannelUsers() const
{
    return m_realtime->channelUsers();
}

int StandinServer::realtimeChannelCount() const
{
    return m_realtime->channelCount();
}

void StandinServer::clear()
{
    m_tables->clear();
    m_storage->clear();
    m_errorReports->clear();
    m_failures->clear();
    m_requests.clear();
    m_truncations.clear();
}

bool StandinServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    if (m_down) {
        socket->abort();
        return true;
    }
    if (m_hanging) {
        m_hungRequests.append(socket); // a request on a connection kept open from before: never answered
        return true;
    }
    // Claiming a WebSocket upgrade without answering it lets the server complete the handshake and hand the
    // socket to acceptWebSockets.
    if (isWebSocketUpgrade(request))
        return true;
    StandinRequest incoming = toStandinRequest(request);
    m_requests.append(incoming);
    if (!m_heldPrefix.isEmpty() && incoming.path.startsWith(m_heldPrefix)) {
        m_heldAnswers.append({std::make_shared<QHttpServerResponder>(makeResponder(request, socket)), socket,
                              respond(incoming)});
        return true;
    }
    const int delay = m_failures->delayFor(incoming.path);
    for (auto it = m_truncations.begin(); it != m_truncations.end(); ++it) {
        if (!incoming.path.startsWith(it.key()))
            continue;
        const int bytes = it.value();
        m_truncations.erase(it);
        const StandinReply reply = respond(incoming);
        auto responder = makeResponder(request, socket);
        responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
        responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
        responder.writeBody(reply.body.left(bytes));
        socket->disconnectFromHost();
        return true;
    }
    if (delay <= 0) {
        const StandinReply reply = respond(incoming);
        if (reply.status == 0) {
            socket->abort();
            return true;
        }
        auto responder = makeResponder(request, socket);
        write(responder, reply);
        return true;
    }
    // The responder stays valid while its socket lives; a client that gave up meanwhile gets nothing.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    QPointer<QTcpSocket> alive(socket);
    m_delayedAnswers.append(alive);
    QTimer::singleShot(delay, this, [this, incoming = std::move(incoming), responder, alive] {
        m_delayedAnswers.removeOne(alive);
        const StandinReply reply = respond(incoming);
        if (alive && reply.status == 0)
            alive->abort();
        else if (alive && alive->state() == QAbstractSocket::ConnectedState)
            write(*responder, reply);
    });
    return true;
}

void StandinServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    auto responder = makeResponder(request, socket);
    write(responder, StandinReply::json(404, QJsonObject{{u"message"_s, u"no route matched with those values"_s}}));
}

StandinReply StandinServer::respond(const StandinRequest& request)
{
    const std::optional<StandinReply> failure = m_failures->takeFailure(request.method, request.path);
    StandinReply reply = failure ? *failure : m_router->route(request);
    // The time of the answer, never before a write it shows (stamps of writes within one millisecond run ahead).
    reply.headers.prepend({"Date", httpDate(std::max(m_clock->nowMs(), m_tables->lastStamp()))});
    m_failures->rewrite(request.method, request.path, reply);
    return reply;
}

void StandinServer::acceptWebSockets()
{
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        StandinRequest incoming{u"GET"_s, socket->requestUrl().path(QUrl::FullyEncoded),
                                socket->requestUrl().query(QUrl::FullyEncoded), {}, {}};
        const QNetworkRequest handshake = socket->request();
        for (const QByteArray& name : handshake.rawHeaderList())
            incoming.headers.append({name, handshake.rawHeader(name)});
        m_requests.append(incoming);

        QString refusal;
        if (incoming.path != kRealtimePath)
            refusal = u"not found"_s;
        else if (!m_router->hasValidApiKey(incoming))
            refusal = u"Invalid API key"_s;
        else if (const auto failure = m_failures->takeFailure(incoming.method, incoming.path))
            refusal = QString::fromUtf8(failure->body);
        if (refusal.isEmpty()) {
            m_realtime->accept(std::move(socket));
            continue;
        }
        QWebSocket* refused = socket.release();
        refused->setParent(this);
        connect(refused, &QWebSocket::disconnected, refused, &QObject::deleteLater);
        // Closed from the event loop: the socket may still have its handshake's own work queued.
        QTimer::singleShot(0, refused, [refused, refusal] {
            refused->close(QWebSocketProtocol::CloseCodePolicyViolated, refusal);
        });
    }
}

} // namespace orvane::test
