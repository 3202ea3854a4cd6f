#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonValue>
#include <QString>

#include <chrono>

namespace orvane {

class AccessTokenSource;
class HttpTransport;

struct FunctionResponse {
    int status = 0;
    QJsonValue data;  // the decoded JSON body; undefined when the body is empty or not JSON
    QByteArray body;
};

// Calls the backend's hosted functions (POST /functions/v1/<name>). A status outside 2xx throws BackendError
// carrying the status, the message and the body; no complete answer within the time limit throws
// BackendTimeoutError.
class FunctionsClient final {
public:
    FunctionsClient(HttpTransport& http, AccessTokenSource& tokens);

    static constexpr std::chrono::milliseconds kDefaultTimeout{60'000};

    // An undefined body sends none.
    QCoro::Task<FunctionResponse> invoke(QString name, QJsonValue body = QJsonValue::Undefined,
                                         std::chrono::milliseconds timeout = kDefaultTimeout);

private:
    HttpTransport& m_http;
    AccessTokenSource& m_tokens;
};

} // namespace orvane
