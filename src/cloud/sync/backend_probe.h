#pragma once

#include "cloud/backend/backend_error.h"

#include <QCoroTask>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class BackendClient;
class Clock;
class Timer;

// A request of sync work that was not sent because the backend is known not to answer (see
// BackendProbe::knowsNoAnswer): the work ends there, failed as one that found the backend unreachable.
class BackendSilentError final : public BackendError {
public:
    BackendSilentError()
        : BackendError(0, QStringLiteral("The backend does not answer: nothing is sent until it does"))
    {
    }
};

// While the backend is found unreachable, asks it whether it answers again: one small read of the user's own
// rows at once, then on the retry schedule of everything else (retryBackoff) from 1 s up to every 2 s (every 5 s
// once it has gone unanswered for 10 minutes), each given up when its answer has not come within that interval,
// so that a request the backend holds never keeps the next one waiting. It is the one thing that knocks on a
// backend that is down every few seconds: the syncs and the realtime socket back off far further, and the first
// answer after a request that got none is reported, so that the catch-up starts within seconds of the backend's
// return instead of at the next retry of the sync or the next reconnection of the realtime socket.
// A 5xx, or an answer that is not data (a page or plain text in place of the rows), is no answer of a backend
// that is back, but no silence either: the asking goes on, while the syncs still send and tell what came.
// An answer without such a request before it (the backend answers, yet the sync failed) only ends the asking:
// the sync's own retries take it from there. Before each request it asks `wanted` whether sync is still on
// (switched off, or nobody signed in, the asking ends). The report names the request that got the answer (its
// number, see BackendClient::nextRequestNumber): requests sent before it went into the hang, those sent from it on
// are answered like it.
class BackendProbe final {
public:
    static constexpr std::chrono::milliseconds kFirstInterval{1'000};
    static constexpr std::chrono::milliseconds kInterval{2'000}; // the longest, until the outage is long
    static constexpr std::chrono::milliseconds kLongOutageInterval{5'000};
    static constexpr std::chrono::minutes kLongOutage{10};

    using AnswersAgain = std::function<void(quint64 answeredRequest)>;

    BackendProbe(BackendClient& backend, const Clock& clock, std::function<QCoro::Task<bool>()> wanted,
                 AnswersAgain onAnswersAgain);
    ~BackendProbe();

    void start(); // asks at once, then at each interval; nothing while it asks already
    void stop();  // the backend is known to answer: forgets what went unanswered
    bool isRunning() const { return m_running; }
    // The last request of the asking got no answer at all (no 5xx, nor an answer that was not data) and none has
    // been answered since: the backend does not answer.
    bool knowsNoAnswer() const { return m_running && m_silent; }

private:
    QCoro::Task<> ask();
    std::chrono::milliseconds interval() const;

    BackendClient& m_backend;
    const Clock& m_clock;
    std::function<QCoro::Task<bool>()> m_wanted;
    AnswersAgain m_onAnswersAgain;
    std::unique_ptr<Timer> m_timer;
    bool m_running = false;
    bool m_asking = false;
    std::optional<qint64> m_unansweredSince; // the first request that got no answer, since the last answer
    int m_unansweredAsks = 0;
    bool m_silent = false;                   // the last request got no answer at all
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace orvane
