#pragma once

#include "support/standin/standin_reply.h"

#include <QJsonObject>
#include <QString>

#include <exception>

namespace orvane::test {

// Thrown while a request is handled; becomes the HTTP answer as it stands. The factories give the error bodies
// of the backend's services.
class StandinHttpError final : public std::exception {
public:
    StandinHttpError(int status, const QJsonObject& body) : m_reply(StandinReply::json(status, body)) {}

    // Table and RPC errors: {"code","message","details","hint"}.
    static StandinHttpError table(int status, const QString& code, const QString& message);
    // Bad input to a table request.
    static StandinHttpError badQuery(const QString& message);
    // Auth errors: {"code":<status>,"error_code","msg"}.
    static StandinHttpError auth(int status, const QString& errorCode, const QString& message);
    // Token grant errors: {"error","error_description"}.
    static StandinHttpError grant(const QString& description);

    const StandinReply& reply() const { return m_reply; }
    const char* what() const noexcept override { return "stand-in request refused"; }

private:
    StandinReply m_reply;
};

} // namespace orvane::test
