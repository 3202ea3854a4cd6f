#pragma once

#include "cloud/backend/http_response.h"
#include "core/data_generation.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace orvane {

class AccessTokenSource;
class BackendAuth;
class HttpTransport;
struct HttpRequest;

// Whom a call to the backend is made for, taken when it is made: the generation of the local data it may carry and
// the session signed in at that moment.
struct CallStamp {
    DataGeneration::Stamp data;
    quint64 session = 0;
};

// A call made for a session that has ended since it was made (signed out, or another sign-in): refused like work
// of cleared data, never sent with the session of now.
class SessionEndedError final : public PastGenerationError {
public:
    SessionEndedError() : PastGenerationError("a call made for a session that has ended since") {}
};

// Where every request sent on a user's behalf takes its bearer. A call is stamped when it is made (stamp()) and
// checked once its token is in hand, after any refresh it waited for and right before it leaves: it is refused,
// not sent, when the generation of the local data it was made in has ended (PastGenerationError) or the token is of
// another session than the one it was made for (SessionEndedError). A token obtained under one session is never
// handed to a call made for another, whoever signed in during the wait. A call that fails (its time limit, no
// answer, an error status) after its data was cleared or its session ended is refused the same way: what it was
// made for is gone, and its failure is none of the backend's.
class BearerGate final {
public:
    // Whether a call may go without a session, with the publishable key as its bearer.
    enum class Bearer { SessionOrKey, SessionOnly };

    BearerGate(HttpTransport& http, const BackendAuth& auth, const DataGeneration& localData);

    // `work`: the stamp of the work the call carries data of (see BoundStore::stamp()); without one, the
    // generation of now.
    CallStamp stamp(std::optional<DataGeneration::Stamp> work) const;

    // Sends the request made for `call` with the bearer `tokens` give, refusing it as above; an HTTP error status
    // throws BackendError::fromResponse. A call that needs a session throws AuthError, before anything is sent,
    // when there is none: the publishable key in its place would send it as nobody's.
    QCoro::Task<HttpResponse> send(AccessTokenSource& tokens, CallStamp call, HttpRequest request,
                                   Bearer bearer = Bearer::SessionOrKey);

    // Refuses `what`, done for `call`, once its data's generation or its session has ended: logged, and thrown as
    // PastGenerationError or SessionEndedError.
    void refuseIfEnded(const CallStamp& call, const QString& what) const;

private:
    HttpTransport& m_http;
    const BackendAuth& m_auth;
    const DataGeneration& m_localData;
};

} // namespace orvane
