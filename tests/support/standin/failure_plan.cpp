#include "support/standin/failure_plan.h"

namespace orvane::test {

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

std::optional<StandinReply> FailurePlan::takeFailure(const QString& method, const QString& path)
{
    const QString request = method + u' ' + path;
    for (qsizetype i = 0; i < m_failures.size(); ++i) {
        if (!path.startsWith(m_failures[i].prefix) && !request.startsWith(m_failures[i].prefix))
            continue;
        const StandinReply reply = m_failures[i].reply;
        if (--m_failures[i].remaining <= 0)
            m_failures.removeAt(i);
        return reply;
    }
    return std::nullopt;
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
}

} // namespace orvane::test
