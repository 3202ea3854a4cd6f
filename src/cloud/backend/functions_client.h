#pragma once

#include "cloud/backend/expected_answer.h"
#include "core/data_generation.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <optional>

namespace orvane {

class AccessTokenSource;
class BearerGate;

struct FunctionResponse {
    int status = 0;
    QJsonValue data;  // the decoded JSON body, of the shape the call expected
    QByteArray body;
    qint64 answeredAtMs = 0; // the backend's time when it answered (HttpResponse::answeredAtMs)
};

// Calls the backend's hosted functions (POST /functions/v1/<name>). A status outside 2xx throws BackendError
// carrying the status, the message and the body; no complete answer within the time limit throws
// BackendTimeoutError; a success answer that is not what the function answers with (`expected`) throws
// UnexpectedAnswerError. A call that carries data of a work names its stamp (`work`, see BearerGate): it is refused,
// not sent, once that work's generation has ended; without one, the generation of the call's moment counts.
class FunctionsClient final {
public:
    FunctionsClient(BearerGate& gate, AccessTokenSource& tokens);

    static constexpr std::chrono::milliseconds kDefaultTimeout{60'000};

    // An undefined body sends none.
    QCoro::Task<FunctionResponse> invoke(QString name, QJsonValue body = QJsonValue::Undefined,
                                         std::chrono::milliseconds timeout = kDefaultTimeout,
                                         std::optional<DataGeneration::Stamp> work = {},
                                         ExpectedAnswer expected = ExpectedAnswer::Json);

private:
    BearerGate& m_gate;
    AccessTokenSource& m_tokens;
};

} // namespace orvane
