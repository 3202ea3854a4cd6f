#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace orvane {

struct HttpResponse;

// A failed call to the hosted backend: the HTTP status (0 when no answer came), the readable message the
// backend gave (or a transport message), and the raw response body. what() is the message.
class BackendError : public std::runtime_error {
public:
    BackendError(int status, const QString& message, const QByteArray& body = {});

    // Reads the message from an error body in any of the backend's shapes ("message", "msg",
    // "error_description", "error"), else takes the body's plain text, else names the HTTP status: a page
    // (a proxy's or a portal's HTML) is never taken as a message. A 429 or 503 keeps the wait it asked for.
    static BackendError fromResponse(const HttpResponse& response);
    static QString messageFromBody(const HttpResponse& response);

    int status() const { return m_status; }
    const QString& message() const { return m_message; }
    const QByteArray& body() const { return m_body; }
    // The wait the backend asked for before the next try ("Retry-After" of a 429 or 503), when it named one.
    std::optional<std::chrono::milliseconds> retryAfter() const { return m_retryAfter; }

private:
    int m_status;
    QString m_message;
    QByteArray m_body;
    std::optional<std::chrono::milliseconds> m_retryAfter;
};

// A failure of authentication: bad credentials, an unconfirmed address, no signed-in user, an expired session.
class AuthError final : public BackendError {
public:
    explicit AuthError(const QString& message, int status = 0, const QByteArray& body = {})
        : BackendError(status, message, body)
    {
    }
};

// A call that got no complete answer: its time limit passed, or it was given up because it was sent while the
// backend did not answer. Either way the backend may have carried it out.
class BackendTimeoutError final : public BackendError {
public:
    enum class Cause { TimeLimit, GivenUp };
    explicit BackendTimeoutError(const QString& message, Cause cause = Cause::TimeLimit)
        : BackendError(0, message), m_cause(cause)
    {
    }
    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

// A call refused before it was sent, because the local data's account is not settled for the session
// (see AccountHold); it goes once the user has answered.
class AccountHeldError final : public BackendError {
public:
    AccountHeldError();
};

} // namespace orvane
