#pragma once

#include "cloud/backend/account_hold.h"
#include "cloud/backend/backend_auth.h"
#include "cloud/backend/backend_config.h"
#include "cloud/backend/bearer_gate.h"
#include "cloud/backend/functions_client.h"
#include "cloud/backend/http_transport.h"
#include "cloud/backend/realtime_client.h"
#include "cloud/backend/rest_client.h"
#include "cloud/backend/storage_client.h"

#include <QCoroTask>
#include <QObject>

namespace orvane {

class Clock;
class DataGeneration;
class SecretStore;

// The process's one client of the hosted backend: authentication, tables and the remote procedure, hosted
// functions, storage and realtime channels, all speaking the backend's public HTTP/WebSocket protocol.
// Without a configured address nothing is ever sent: isConfigured() is false, no session is restored, and
// a call that would reach the network throws BackendError "Backend not configured". Hosted functions, remote
// procedures, table writes, uploads and downloads go through the account hold (see AccountHold). Every call made
// on the user's behalf belongs to the generation of the local data (`localData`, the store's) and to the session of
// the moment it is made, and is refused, not sent, once either has ended while it waited (see BearerGate).
class BackendClient final : public QObject {
    Q_OBJECT
public:
    BackendClient(BackendConfig config, SecretStore& secrets, const Clock& clock, const DataGeneration& localData,
                  QObject* parent = nullptr);
    ~BackendClient() override;

    bool isConfigured() const { return m_http.config().isConfigured(); }
    const BackendConfig& config() const { return m_http.config(); }

    // Restores the session kept from the last run and publishes the initial authentication state.
    QCoro::Task<> initialize();

    BackendAuth& auth() { return m_auth; }
    AccountHold& accountHold() { return m_accountHold; }
    RestClient& rest() { return m_rest; }
    // Tables for the rows that signing in makes for the account itself and that carry nothing of the local data
    // (its profile): its writes are not held, so that a sign-in over another account's data completes.
    RestClient& signInRest() { return m_signInRest; }
    FunctionsClient& functions() { return m_functions; }
    StorageClient& storage() { return m_storage; }
    RealtimeClient& realtime() { return m_realtime; }
    BearerGate& gate() { return m_gate; }

    // Requests, token refreshes included, are numbered in the order they are sent; this is the next one's number.
    quint64 nextRequestNumber() const { return m_http.nextRequestNumber(); }
    // Every request sent before the one numbered `number` and still waiting for its answer is given up at once
    // (BackendTimeoutError, Cause::GivenUp): after the backend was found hanging, what was sent into the hang may
    // never be answered. Its outcome is unknown. Later requests, and answers already coming, are left alone.
    void abandonRequestsSentBefore(quint64 number) { m_http.abandonRequestsSentBefore(number); }
    // How many answers of the backend the client waits for: requests under way, the realtime socket's opening
    // handshake, channels' joins and leaves. Tests move a fake clock on once the backend owes none it will give.
    int answersAwaited() const { return m_http.requestsUnderWay() + m_realtime.answersAwaited(); }

    QString currentUserId() const { return m_auth.currentUserId(); }
    // An account's functions (AI reports, suggestions) can be asked for: a backend and a signed-in user.
    bool hasAccount() const { return isConfigured() && !currentUserId().isEmpty(); }
    const Clock& clock() const { return m_clock; }

signals:
    // A request ran out of its time limit: the backend may hang.
    void requestTimedOut();
    // The backend answered a request with anything but a refusal that names when to ask again (see
    // HttpResponse::asksToWait): a wait it asked for before is over.
    void answeredWithoutAskingToWait();

private:
    const Clock& m_clock;
    HttpTransport m_http;
    BackendAuth m_auth;
    BearerGate m_gate;
    AccountHold m_accountHold;
    RestClient m_rest;
    RestClient m_signInRest;
    FunctionsClient m_functions;
    StorageClient m_storage;
    RealtimeClient m_realtime;
};

} // namespace orvane
