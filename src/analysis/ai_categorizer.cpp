#include "analysis/ai_categorizer.h"

#include "analysis/ai_proxy_client.h"
#include "core/app_log_service.h"
#include "core/clock_delay.h"
#include "core/failure_log.h"
#include "store/bound_store.h"
#include "store/queries/usage_breakdown_query.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace orvane {

AiCategorizer::AiCategorizer(DatabaseWorker& store, DeepSeekService& ai, const Clock& clock)
    : m_store(store), m_ai(ai), m_clock(clock)
{
}

QCoro::Task<> AiCategorizer::run()
{
    if (m_running)
        co_return;
    m_running = true;
    const auto clearFlag = qScopeGuard([this] { m_running = false; });
    try {
        co_await categorize();
    } catch (const std::exception& e) {
        logWorkFailure(u"Categorizer Failed"_s, u"AI"_s, e);
    }
}

QCoro::Task<> AiCategorizer::categorize()
{
    struct Pending {
        QList<UncategorizedApp> apps;
        QList<UsageType> types;
    };
    auto read = [](SqliteService& store) {
        Pending found{store.ask<UncategorizedAppsAnswer>({}).apps, {}};
        if (!found.apps.isEmpty())
            found.types = store.usageTypes().getAll();
        return found;
    };
    // The run belongs to the data it read: once that data is cleared, no batch of it goes out and no late
    // answer is written into the store that follows.
    const BoundStore store(m_store, u"categoriser"_s);
    const Pending found = co_await store.run(std::move(read));
    const QList<UncategorizedApp>& pending = found.apps;
    const QList<UsageType>& types = found.types;
    if (pending.isEmpty() || types.isEmpty())
        co_return;
    QList<AiCategoryEntry> categories;
    for (const UsageType& type : types)
        categories.append({type.id, type.label, type.description.value_or(QString())});
    AppLogService::add(u"Categorizer started"_s, u"AI"_s,
                       {{u"pending_apps"_s, static_cast<qint64>(pending.size())},
                        {u"categories"_s, static_cast<qint64>(categories.size())}});

    for (qsizetype offset = 0; offset < pending.size(); offset += kBatchSize) {
        const QList<UncategorizedApp> batch = pending.mid(offset, kBatchSize);
        QList<AiAppEntry> apps;
        for (const UncategorizedApp& entry : batch)
            apps.append({entry.key, entry.appName, entry.title});
        std::optional<QHash<QString, QString>> answer;
        for (int attempt = 0; attempt < 2 && !(answer && !answer->isEmpty()); ++attempt) {
            // Failures arrive as nothing; a batch of cleared data is refused, also once it waited for its token.
            answer = co_await m_ai.categorizeAppsBatch(apps, categories, store.stamp());
        }
        if (!answer || answer->isEmpty()) {
            AppLogService::add(u"Batch returned no results after retry"_s, u"AI"_s,
                               {{u"batch_index"_s, static_cast<qint64>(offset)}});
            continue;
        }

        QList<UsageTypeAssignment> assignments;
        QList<UsageTypeAssignment> retags;
        for (const UncategorizedApp& entry : batch) {
            const QString& key = entry.key;
            const QString type = answer->value(key);
            if (type.isEmpty() || type == u"default"_s)
                continue;
            const UsageTypeAssignment assignment{entry.category, key, type};
            assignments.removeIf([&](const UsageTypeAssignment& a) { return a.key == key; });
            assignments.append(assignment);
            retags.append(assignment);
        }
        if (!assignments.isEmpty()) {
            auto write = [assignments, retags](SqliteService& store) {
                store.usageTypes().setAssignments(assignments);
                store.usageEvents().updateTypesByKeys(retags);
            };
            co_await store.run(std::move(write));
            for (const UsageTypeAssignment& applied : retags) // only once written: a refused write applied nothing
                AppLogService::add(u"Applied Category"_s, u"AI"_s,
                                   {{u"key"_s, applied.key}, {u"new_type"_s, applied.typeId}});
        }
        if (offset + kBatchSize < pending.size())
            co_await clockDelay(m_clock, 500ms);
    }
}

} // namespace orvane
