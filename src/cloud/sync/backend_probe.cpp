#include "cloud/sync/backend_probe.h"

#include "cloud/backend/backend_client.h"
#include "cloud/backend/backend_error.h"
#include "cloud/backend/expected_answer.h"
#include "core/clock.h"
#include "core/retry_backoff.h"
#include "core/spawn.h"

#include <algorithm>

namespace orvane {

using namespace Qt::StringLiterals;

BackendProbe::BackendProbe(BackendClient& backend, const Clock& clock, std::function<QCoro::Task<bool>()> wanted,
                           AnswersAgain onAnswersAgain)
    : m_backend(backend), m_clock(clock), m_wanted(std::move(wanted)), m_onAnswersAgain(std::move(onAnswersAgain)),
      m_timer(clock.createTimer())
{
    m_timer->setSingleShot(true);
    m_timer->setCallback([this] { spawn(ask(), u"backend_probe"_s); });
}

BackendProbe::~BackendProbe()
{
    *m_alive = false;
}

void BackendProbe::start()
{
    if (m_running)
        return;
    m_running = true;
    if (!m_asking)
        m_timer->start(std::chrono::milliseconds(0));
}

void BackendProbe::stop()
{
    m_running = false;
    m_timer->stop();
    m_unansweredSince.reset();
    m_unansweredAsks = 0;
    m_silent = false;
}

std::chrono::milliseconds BackendProbe::interval() const
{
    const bool longOutage = m_unansweredSince
        && m_clock.nowMs() - *m_unansweredSince >= std::chrono::milliseconds(kLongOutage).count();
    if (longOutage)
        return kLongOutageInterval;
    return retryBackoff(std::max(0, m_unansweredAsks - 1), kFirstInterval, kInterval);
}

QCoro::Task<> BackendProbe::ask()
{
    const std::shared_ptr<bool> alive = m_alive;
    m_asking = true;
    bool wanted = m_running && !m_backend.currentUserId().isEmpty();
    if (wanted && m_wanted) {
        try {
            wanted = co_await m_wanted();
        } catch (const std::exception&) {
            wanted = false; // the next full sync that finds the backend unreachable starts the asking again
        }
        if (!*alive)
            co_return;
    }
    const QString userId = m_backend.currentUserId();
    if (!m_running || !wanted || userId.isEmpty()) {
        m_asking = false;
        stop();
        co_return;
    }
    const qint64 askedAt = m_clock.nowMs();
    const quint64 request = m_backend.nextRequestNumber();
    const std::chrono::milliseconds timeLimit = interval();
    bool answered = true;
    bool silent = false;
    try {
        const Query query = Query{}.select(u"key"_s).eq(u"user_id"_s, userId).limit(1);
        co_await m_backend.rest().select(u"app_settings"_s, query, timeLimit);
    } catch (const UnexpectedAnswerError&) {
        answered = false; // something answered in the backend's place (a portal, a proxy), with what is not data
    } catch (const BackendError& e) {
        answered = e.status() > 0 && e.status() < 500; // refused or not found is an answer too
        silent = e.status() == 0;                      // a 5xx is the backend's own answer, not silence
    } catch (const std::exception&) {
        answered = false;
        silent = true;
    }
    if (!*alive)
        co_return;
    m_asking = false;
    if (!m_running)
        co_return;
    if (!answered) {
        if (!m_unansweredSince)
            m_unansweredSince = m_clock.nowMs();
        ++m_unansweredAsks;
        m_silent = silent;
        // One request each interval: one given up at its time limit is followed at once.
        const std::chrono::milliseconds spent(m_clock.nowMs() - askedAt);
        m_timer->start(std::max(std::chrono::milliseconds(0), interval() - spent));
        co_return;
    }
    const bool wasUnanswered = m_unansweredSince.has_value();
    stop();
    if (wasUnanswered && m_onAnswersAgain)
        m_onAnswersAgain(request);
}

} // namespace orvane
