#pragma once

#include <QCoroTask>

namespace orvane {

class Clock;
class DeepSeekService;
class DatabaseWorker;

// Gives a usage category to the applications and websites still filed under "default": asks the AI proxy in
// batches of 20 and writes each accepted answer as the key's category assignment and as the new type of its
// recorded events. Keys the AI leaves out, or answers with an unknown id or "default", stay pending for the next run.
class AiCategorizer final {
public:
    AiCategorizer(DatabaseWorker& store, DeepSeekService& ai, const Clock& clock);

    // Never throws. A call while a run of this instance is under way returns at once.
    QCoro::Task<> run();
    bool isRunning() const { return m_running; }

    static constexpr int kBatchSize = 20;

private:
    QCoro::Task<> categorize();

    DatabaseWorker& m_store;
    DeepSeekService& m_ai;
    const Clock& m_clock;
    bool m_running = false;
};

} // namespace orvane
