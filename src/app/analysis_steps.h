#pragma once

#include <QCoroTask>
#include <QDateTime>

#include <memory>

namespace orvane {

class ActivityBlockGenerator;
class AiCategorizer;
class AppContext;
class BackendClient;
class Clock;
class DatabaseWorker;
class DeepSeekService;
class ErrorReporter;

// The analysis steps the interface runs on demand: rebuilding a day's activity blocks, which needs only the local
// store, and the AI categorisation of uncategorised applications, which asks the hosted backend and so exists
// only when a backend is configured.
class AnalysisSteps final {
public:
    AnalysisSteps(DatabaseWorker& store, const Clock& clock, BackendClient& client, ErrorReporter* reporter);
    ~AnalysisSteps();

    // Sets the context's regenerateActivityBlocks and, with a backend, its categorizeApps. The context must not
    // run them after this object is gone.
    void installInto(AppContext& context);

private:
    static QCoro::Task<> regenerate(ActivityBlockGenerator* blocks, QDateTime day);

    std::unique_ptr<ActivityBlockGenerator> m_blocks;
    std::unique_ptr<DeepSeekService> m_ai;           // null without a backend
    std::unique_ptr<AiCategorizer> m_categorizer;    // null without a backend
};

} // namespace orvane
