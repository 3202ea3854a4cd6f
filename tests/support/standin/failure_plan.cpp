#include "support/standin/failure_plan.h"

namespace orvane::test {

namespace {

bool underPrefix(const QString& prefix, const QString& method, const QString& path)
{
    return path.startsWith(prefix) || (method + u' ' + path).startsWith(prefix);
}

} // namespace

void FailurePlan::failNext(const QString& pathPrefix, int status, const QByteArray& body, int count)
{
    StandinReply reply;
    reply.status = status;
    reply.body = body;
    answerNext(pathPrefix, reply, count);
}

void FailurePlan::answerNext(const QString& pathPrefix, const StandinReply& reply, int count)
{
    if (count > 0)
        m_failures.append({pathPrefix, reply, count});
}

void FailurePlan::setDelay(const QString& pathPrefix, int ms)
{
    if (ms <= 0)
        m_delays.remove(pathPrefix);
    else
        m_delays.insert(pathPrefix, ms);
}

void FailurePlan::rewriteAnswers(const QString& pathPrefix, Rewrite rewrite)
{
    if (rewrite)
        m_rewrites.insert(pathPrefix, std::move(rewrite));
    else
        m_rewrites.remove(pathPrefix);
}

std::optional<StandinReply> FailurePlan::takeFailure(const QString& method, const QString& path)
{
    for (qsizetype i = 0; i < m_failures.size(); ++i) {
        if (!underPrefix(m_failures[i].prefix, method, path))
            continue;
        const StandinReply reply = m_failures[i].reply;
        if (--m_failures[i].remaining <= 0)
            m_failures.removeAt(i);
        return reply;
    }
    return std::nullopt;
}

void FailurePlan::rewrite(const QString& method, const QString& path, StandinReply& reply) const
{
    for (auto it = m_rewrites.begin(); it != m_rewrites.end(); ++it) {
        if (underPrefix(it.key(), method, path))
            it.value()(reply);
    }
}

int FailurePlan::delayFor(const QString& path) const
{
    int delay = 0;
    qsizetype longest = -1;
    for (auto it = m_delays.begin(); it != m_delays.end(); ++it) {
        if (path.startsWith(it.key()) && it.key().size() > longest) {
            longest = it.key().size();
            delay = it.value();
        }
    }
    return delay;
}

void FailurePlan::clear()
{
    m_failures.clear();
    m_delays.clear();
    m_rewrites.clear();
}

} // namespace orvane::test
