#pragma once

#include <QString>

#include <exception>

namespace orvane {

// What an error report says about a failure: its type, its message and, where one is available, the stack
// as text (one frame per line, innermost first).
struct ReportedError {
    QString type;
    QString message;
    QString stack;
    // Work of cleared local data that was refused (PastGenerationError): not a failure, never reported.
    bool isRefusal = false;

    static ReportedError from(const std::exception& error, QString stack = {});
};

} // namespace orvane
