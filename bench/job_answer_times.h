#pragma once

#include "core/records/usage_event.h"
#include "core/spawn.h"
#include "store/database_worker.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace orvane::bench {

// While it lives, asks the database worker every 250 ms for a page's load (a day's events) and writes a tracking
// batch (three events), each as the app asks them, and keeps how long the worst of each took from being asked to
// its answer reaching this (the interface) thread. One still unanswered when read counts what it has waited.
class JobAnswerTimes final {
public:
    JobAnswerTimes(DatabaseWorker& worker, QDate day) : m_worker(worker), m_day(day)
    {
        m_state->started.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ask(); });
        m_timer.start(250);
    }
    ~JobAnswerTimes()
    {
        m_timer.stop();
        while (m_state->waiting > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    JobAnswerTimes(const JobAnswerTimes&) = delete;
    JobAnswerTimes& operator=(const JobAnswerTimes&) = delete;

    struct Worst {
        qint64 ms = 0;
        qint64 atMs = 0; // when the worst was asked, from the start
        qint64 medianMs = 0;
        int asked = 0;
    };
    Worst pageLoad() const { return worst(m_state->load); }
    Worst trackingBatch() const { return worst(m_state->batch); }

private:
    struct Question {
        QElapsedTimer waited;
        qint64 askedAtMs = 0;
    };
    struct Kind {
        qint64 worstMs = 0;
        qint64 worstAtMs = 0;
        int asked = 0;
        std::vector<qint64> answers;  // ms each answered question waited
        std::deque<Question> open; // the questions still waiting, oldest first (they are answered in order)
    };
    struct State {
        QElapsedTimer started;
        Kind load;
        Kind batch;
        int waiting = 0;
    };

    static Worst worst(const Kind& kind)
    {
        Worst worst{kind.worstMs, kind.worstAtMs, 0, kind.asked};
        if (!kind.open.empty() && kind.open.front().waited.elapsed() > worst.ms)
            worst = {kind.open.front().waited.elapsed(), kind.open.front().askedAtMs, 0, kind.asked};
        std::vector<qint64> answers = kind.answers;
        if (!answers.empty()) {
            std::nth_element(answers.begin(), answers.begin() + answers.size() / 2, answers.end());
            worst.medianMs = answers[answers.size() / 2];
        }
        return worst;
    }

    static void asking(Kind& kind, State& state)
    {
        ++kind.asked;
        ++state.waiting;
        Question& question = kind.open.emplace_back();
        question.waited.start();
        question.askedAtMs = state.started.elapsed();
    }

    static void answered(Kind& kind, State& state)
    {
        const Question& question = kind.open.front();
        const qint64 waited = question.waited.elapsed();
        kind.answers.push_back(waited);
        if (waited > kind.worstMs) {
            kind.worstMs = waited;
            kind.worstAtMs = question.askedAtMs;
        }
        kind.open.pop_front();
        --state.waiting;
    }

    void ask()
    {
        spawn(load(m_worker, m_state, m_day), QStringLiteral("bench_page_load"));
        spawn(batch(m_worker, m_state, m_day, m_batches++), QStringLiteral("bench_tracking_batch"));
    }

    static QCoro::Task<> load(DatabaseWorker& worker, std::shared_ptr<State> state, QDate day)
    {
        asking(state->load, *state);
        auto job = [day](SqliteService& store) { return store.usageEvents().getEventsForDate(day).size(); };
        co_await worker.run(std::move(job));
        answered(state->load, *state);
    }

    static QCoro::Task<> batch(DatabaseWorker& worker, std::shared_ptr<State> state, QDate day, int number)
    {
        asking(state->batch, *state);
        QList<UsageEvent> events;
        for (int i = 0; i < 3; ++i) {
            UsageEvent event;
            event.category = QStringLiteral("app");
            event.key = QStringLiteral("bench-tracker");
            event.startTime = QDateTime(day, QTime(23, 0)).addMSecs(qint64(number) * 3000 + i * 1000);
            event.endTime = event.startTime.addMSecs(999);
            event.durationSeconds = 1;
            events.append(event);
        }
        auto job = [events](SqliteService& store) { store.usageEvents().insertEvents(events); };
        co_await worker.run(std::move(job));
        answered(state->batch, *state);
    }

    DatabaseWorker& m_worker;
    QDate m_day;
    QTimer m_timer;
    int m_batches = 0;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace orvane::bench
