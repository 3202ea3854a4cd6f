#pragma once

#include "cloud/backend/backend_error.h"
#include "cloud/backend/http_response.h"

#include <QCoroTask>
#include <QJsonValue>

namespace orvane {

// What an endpoint answers with when it carried a request out. A success status with anything else (a captive
// portal's or a proxy's page, an object where rows belong, a body cut off) is not the backend's answer.
enum class ExpectedAnswer {
    Json,          // any JSON value
    Object,        // a JSON object
    Rows,          // a JSON array of objects: a table's rows
    JsonOrNothing, // a JSON value, or no body (a remote procedure that returns nothing)
    Nothing,       // no body
};

// A success status whose answer is not what its endpoint answers with: a failure of the request, as one that got no
// answer from the backend (status 0), told by the status and content type that came instead.
class UnexpectedAnswerError final : public BackendError {
public:
    UnexpectedAnswerError(const HttpResponse& response, ExpectedAnswer expected);
};

// The answer's JSON (undefined for no body) once the answer is what `expected` says: JSON content for a JSON
// answer, of the expected shape, or no body where none is expected; else throws UnexpectedAnswerError. A bulky body
// is parsed away from the caller's thread.
QCoro::Task<QJsonValue> checkedAnswer(HttpResponse response, ExpectedAnswer expected);

} // namespace orvane
