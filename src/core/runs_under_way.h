#pragma once

#include <QCoroTask>

#include <memory>

namespace orvane {

class WakeUp;

// Counts the runs of some work under way, so that another coroutine can wait until none is:
//
//     const RunsUnderWay::Run run = m_runs.start();   // counted until it goes out of scope
//     ...
//     co_await m_runs.idle();                           // elsewhere: ends when no run is under way
//
// A run that outlives the counter ends harmlessly, and a wait ends when the counter goes.
class RunsUnderWay final {
public:
    class Run final {
    public:
        Run(Run&&) noexcept = default;
        Run& operator=(Run&&) noexcept = default;
        ~Run();

    private:
        friend class RunsUnderWay;
        struct State;
        explicit Run(std::weak_ptr<State> state) : m_state(std::move(state)) {}
        std::weak_ptr<State> m_state;
    };

    RunsUnderWay();
    ~RunsUnderWay();

    [[nodiscard]] Run start();
    bool any() const;
    QCoro::Task<> idle(); // at once when no run is under way

private:
    std::shared_ptr<Run::State> m_state;
};

} // namespace orvane
