#include "core/runs_under_way.h"

#include "core/wake_up.h"

namespace orvane {

struct RunsUnderWay::Run::State {
    int runs = 0;
    WakeUp ended; // fired when the last run under way ends
};

RunsUnderWay::Run::~Run()
{
    if (const std::shared_ptr<State> state = m_state.lock(); state && --state->runs == 0)
        state->ended.fireLater();
}

RunsUnderWay::RunsUnderWay() : m_state(std::make_shared<Run::State>()) {}

RunsUnderWay::~RunsUnderWay() = default;

RunsUnderWay::Run RunsUnderWay::start()
{
    ++m_state->runs;
    return Run(m_state);
}

bool RunsUnderWay::any() const
{
    return m_state->runs > 0;
}

QCoro::Task<> RunsUnderWay::idle()
{
    // Ends also when the counter goes meanwhile: the wait holds none of it.
    const std::weak_ptr<Run::State> weak = m_state;
    for (;;) {
        WakeUp* ended = nullptr;
        if (const std::shared_ptr<Run::State> state = weak.lock(); state && state->runs > 0)
            ended = &state->ended;
        if (!ended)
            co_return;
        co_await nextSignal(ended, &WakeUp::fired);
    }
}

} // namespace orvane
