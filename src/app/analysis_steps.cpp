#include "app/analysis_steps.h"

#include "analysis/activity_block_generator.h"
#include "analysis/ai_categorizer.h"
#include "analysis/ai_proxy_client.h"
#include "cloud/ai/ai_proxy_function.h"
#include "cloud/backend/backend_client.h"
#include "ui/context/app_context.h"

namespace orvane {

AnalysisSteps::AnalysisSteps(DatabaseWorker& store, const Clock& clock, BackendClient& client,
                             ErrorReporter* reporter)
    : m_blocks(std::make_unique<ActivityBlockGenerator>(store, clock, [&client] { return client.currentUserId(); }))
{
    if (!client.isConfigured())
        return;
    m_ai = std::make_unique<DeepSeekService>(std::make_unique<AiProxyFunction>(client.functions(), reporter));
    m_categorizer = std::make_unique<AiCategorizer>(store, *m_ai, clock);
}

AnalysisSteps::~AnalysisSteps() = default;

QCoro::Task<> AnalysisSteps::regenerate(ActivityBlockGenerator* blocks, QDateTime day)
{
    co_await blocks->generateForDate(day);
}

void AnalysisSteps::installInto(AppContext& context)
{
    ActivityBlockGenerator* blocks = m_blocks.get();
    context.regenerateActivityBlocks = [blocks](QDateTime day) { return regenerate(blocks, day); };
    if (AiCategorizer* categorizer = m_categorizer.get())
        context.categorizeApps = [categorizer] { return categorizer->run(); };
    else
        context.categorizeApps = nullptr;
}

} // namespace orvane
