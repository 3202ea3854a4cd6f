#pragma once

#include "support/standin/batch_sync_function.h"
#include "support/standin/error_report.h"
#include "support/standin/object_storage.h"
#include "support/standin/standin_reply.h"
#include "support/standin/standin_request.h"
#include "support/standin/table_store.h"

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QHttpServerResponder;

namespace orvane::test {

class ErrorReportReceiver;
class FailurePlan;
class RealtimeHub;
class StandinAuth;
class StandinClock;
class StandinRouter;

// A stand-in for the hosted backend, in-process on 127.0.0.1: auth (/auth/v1), tables (/rest/v1), RPC,
// functions (/functions/v1), storage (/storage/v1), realtime (WebSocket /realtime/v1/websocket) and the
// error-report receiver (/api/<project>/envelope/), all on one port and all in memory. Every request needs
// the publishable key as "apikey" (except public objects and error reports) and every table, function and RPC
// sees who calls it, so that a client bug shows. Tests drive its state and failures through this class.
class StandinServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    // Listens on 127.0.0.1 at the port (0: any free port); throws std::runtime_error when it cannot.
    explicit StandinServer(quint16 port = 0, QObject* parent = nullptr);
    ~StandinServer() override;

    QString url() const; // "http://127.0.0.1:<port>"
    quint16 port() const { return m_port; }
    QString publishableKey() const;
    QString errorReportingDsn() const; // "http://<key>@127.0.0.1:<port>/<project>"

    // Time: token issue and expiry, server_updated_at stamps, realtime commit times. Invalid: wall clock.
    void setNow(const QDateTime& now);
    QDateTime now() const;

    // Users. Sign-up answers with a session only when auto-confirm is on; otherwise the address must be
    // confirmed (confirmUser, or POST /_standin/confirm {"email"}) before password sign-in works.
    void setAutoConfirm(bool autoConfirm);
    void setAccessTokenLifetime(std::chrono::seconds lifetime); // default one hour
    QString createUser(const QString& email, const QString& password, const QJsonObject& metadata = {},
                       bool confirmed = true);
    bool confirmUser(const QString& email);
    void forgetUsers(); // every user and session is gone; an address signs up again under a new id
    QString userId(const QString& email) const;
    QJsonObject createSession(const QString& userId); // as the password grant answers it
    QString signToken(const QJsonObject& claims) const; // any claims, signed with the server's secret

    // Tables, as the administrator (no access rules; writes are stamped and reach realtime).
    QList<QJsonObject> rows(const QString& table) const;
    QJsonObject insertRow(const QString& table, const QJsonObject& row); // replaces a row with the same id
    QList<QJsonObject> insertRows(const QString& table, const QList<QJsonObject>& rows); // one write, for bulk data
    void setPublicReadable(const QString& table, bool readable = true); // remote_config, notices, legal_documents are
    TableStore& tables();

    // Functions and RPCs: the handler gets the caller's user id ("" when anonymous) and the JSON body.
    void registerFunction(const QString& name, StandinHandler handler);
    void registerRpc(const QString& name, StandinHandler handler);

    // The hosted function "batch-sync" is always there; rows for which `failure` answers true are refused by it.
    void setBatchRowFailure(BatchSyncFunction::RowFailure failure);
    // Rows for which `filter` answers true are written, yet left out of the answer to their write: an upsert's
    // returned rows and batch-sync's "server_timestamps" (as a policy or trigger that filters rows would).
    void setLeftOutOfWriteAnswers(TableStore::RowFilter filter);

    // A public file, as the release feed serves installers and their signatures.
    void putPublicObject(const QString& bucket, const QString& path, const QByteArray& data);
    std::optional<StoredObject> storageObject(const QString& bucket, const QString& path) const;
    QString publicUrl(const QString& bucket, const QString& path) const;

    QList<ErrorReport> errorReports() const;

    // Failures, by path prefix. A planned failure also refuses a realtime connection (closed at once); a
    // planned status 0 drops the connection without an answer.
    void failNext(const QString& pathPrefix, int status, const QByteArray& body = {}, int count = 1);
    // The same with a whole answer of its own (a captive portal's page: 200, text/html; a "Retry-After").
    void answerNext(const QString& pathPrefix, const StandinReply& reply, int count = 1);
    void setDelay(const QString& pathPrefix, int ms);
    // Requests under the prefix are answered at once and their answers held back, as a relay would hold them, until
    // releaseHeldAnswers(), which sends those whose connection is still open and holds nothing more.
    void holdAnswers(const QString& pathPrefix);
    void releaseHeldAnswers();
    int heldAnswerCount() const { return int(m_heldAnswers.size()); }
    // Every later answer under the prefix passes through `rewrite` first, as through a relay that changes what it
    // forwards (an empty one stops it). The prefix may name the method first ("GET /rest/v1/tasks").
    void rewriteAnswers(const QString& pathPrefix, std::function<void(StandinReply&)> rewrite);
    void clearFailures(); // planned failures, delays and rewrites
    // The next answer under the prefix announces its full length but ends after `bytes` bytes of its body.
    void truncateNext(const QString& pathPrefix, int bytes);
    void dropRealtimeSockets();
    // Down as a stopped backend is: new connections are refused, realtime sockets dropped, and a request on a
    // connection kept open from before ends unanswered. Up again on the same port, with its data.
    void goDown();
    void comeUp();
    // Hung as behind a relay that stopped forwarding: connections are accepted and nothing is answered, WebSocket
    // upgrades included; realtime sockets open from before get nothing more. What was sent meanwhile stays
    // unanswered after answersAgain(); new connections are answered again.
    void hang();
    void answersAgain();
    int hungConnectionCount() const; // connections taken during hangs, all still open and unanswered
    // The answers kept back on purpose on connections still open: held and delayed ones, and those to what came
    // during a hang (requests, WebSocket handshakes, channels' joins and leaves).
    int answersKeptBack() const;
    int realtimeConnectionCount() const;
    int realtimeChannelCount() const;
    QStringList realtimeChannelUsers() const; // the user each joined channel's last token names

    // Every request received, in order (realtime connections as GET of the WebSocket path).
    QList<StandinRequest> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // Empties tables, storage, error reports, the request log and planned failures; users stay.
    void clear();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void acceptWebSockets();
    StandinReply respond(const StandinRequest& request);

    std::unique_ptr<StandinClock> m_clock;
    std::unique_ptr<StandinAuth> m_auth;
    std::unique_ptr<TableStore> m_tables;
    std::unique_ptr<ObjectStorage> m_storage;
    std::unique_ptr<ErrorReportReceiver> m_errorReports;
    std::unique_ptr<FailurePlan> m_failures;
    QHash<QString, StandinHandler> m_functions;
    QHash<QString, StandinHandler> m_procedures;
    std::unique_ptr<StandinRouter> m_router;
    std::unique_ptr<RealtimeHub> m_realtime;
    std::unique_ptr<BatchSyncFunction> m_batchSync;
    QList<StandinRequest> m_requests;
    QHash<QString, int> m_truncations;
    struct HeldAnswer {
        std::shared_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        StandinReply reply;
    };
    QString m_heldPrefix;
    QList<HeldAnswer> m_heldAnswers;
    QList<QPointer<QTcpSocket>> m_delayedAnswers; // the connections of delayed answers still to come
    QList<QPointer<QTcpSocket>> m_hungRequests;   // connections from before a hang that got a request during it
    quint16 m_port = 0;
    bool m_down = false;
    bool m_hanging = false;
    std::unique_ptr<QTcpServer> m_hungListener; // takes connections during a hang and never reads them
    QObject m_hungConnections;                  // their parent, until the stand-in goes

};

} // namespace orvane::test
