#pragma once

#include "support/standin/standin_reply.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace orvane::test {

// Injected failures, delays and rewritten answers, by path prefix (e.g. "/functions/v1/batch-sync" or "/rest/v1/").
// A prefix may name the method first ("POST /rest/v1/tasks") to touch only that kind of request.
class FailurePlan final {
public:
    using Rewrite = std::function<void(StandinReply&)>;

    // The next `count` requests whose path starts with the prefix are answered with status and body instead of
    // being handled.
    void failNext(const QString& pathPrefix, int status, const QByteArray& body, int count);
    // The same with a whole answer of its own: any status, content type, headers and body.
    void answerNext(const QString& pathPrefix, const StandinReply& reply, int count);
    // Requests whose path starts with the prefix wait this long before they are handled (0 removes the delay).
    void setDelay(const QString& pathPrefix, int ms);

    // Every later answer to a request under the prefix passes through `rewrite` on its way out, as through a relay
    // that changes what it forwards (an empty one stops it).
    void rewriteAnswers(const QString& pathPrefix, Rewrite rewrite);

    // Uses up one planned failure for the path, when there is one.
    std::optional<StandinReply> takeFailure(const QString& method, const QString& path);
    void rewrite(const QString& method, const QString& path, StandinReply& reply) const;
    int delayFor(const QString& path) const; // the longest matching prefix wins
    void clear();

private:
    struct Failure {
        QString prefix;
        StandinReply reply;
        int remaining = 0;
    };
    QList<Failure> m_failures;
    QHash<QString, int> m_delays;
    QHash<QString, Rewrite> m_rewrites;
};

} // namespace orvane::test
