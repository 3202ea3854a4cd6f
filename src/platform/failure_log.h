#pragma once

#include <QString>

namespace orvane {

// Logs a failing platform query on the first failure of a run of failures instead of on every poll: a source
// polled every second that keeps failing writes one "system" line, and one more only after it has recovered.
class FailureLog final {
public:
    explicit FailureLog(QString message);

    void failed(const QString& error);
    void succeeded();

private:
    QString m_message;
    bool m_failing = false;
};

} // namespace orvane
