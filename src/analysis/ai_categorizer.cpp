#include "analysis/ai_categorizer.h"

#include "analysis/ai_proxy_client.h"
#include "core/app_log_service.h"
#include "core/clock_delay.h"
#include "store/sqlite_service.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace orvane {

AiCategorizer::AiCategorizer(SqliteService& store, DeepSeekService& ai, const Clock& clock)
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
        AppLogService::add(u"Categorizer Failed"_s, u"AI"_s, {{u"error"_s, QString::fromUtf8(e.what())}});
    }
}

QCoro::Task<> AiCategorizer::categorize()
{
    const QList<QVariantMap> pending = m_store.getUncategorizedApps();
    if (pending.isEmpty())
        co_return;
    const QList<UsageType> types = m_store.getAllUsageTypes();
    if (types.isEmpty())
        co_return;
    QList<AiCategoryEntry> categories;
    for (const UsageType& type : types)
        categories.append({type.id, type.label, type.description.value_or(QString())});
    AppLogService::add(u"Categorizer started"_s, u"AI"_s,
                       {{u"pending_apps"_s, static_cast<qint64>(pending.size())},
                        {u"categories"_s, static_cast<qint64>(categories.size())}});

    for (qsizetype offset = 0; offset < pending.size(); offset += kBatchSize) {
        const QList<QVariantMap> batch = pending.mid(offset, kBatchSize);
        QList<AiAppEntry> apps;
        for (const QVariantMap& entry : batch) {
            QString name = entry.value(u"app_name"_s).toString();
            if (name.isEmpty())
                name = entry.value(u"appName"_s).toString();
            apps.append({entry.value(u"key"_s).toString(), name, entry.value(u"title"_s).toString()});
        }
        std::optional<QHash<QString, QString>> answer;
        for (int attempt = 0; attempt < 2 && !(answer && !answer->isEmpty()); ++attempt)
            answer = co_await m_ai.categorizeAppsBatch(apps, categories); // failures arrive as nothing
        if (!answer || answer->isEmpty()) {
            AppLogService::add(u"Batch returned no results after retry"_s, u"AI"_s,
                               {{u"batch_index"_s, static_cast<qint64>(offset)}});
            continue;
        }

        QList<UsageTypeAssignment> assignments;
        QList<UsageTypeAssignment> retags;
        for (const QVariantMap& entry : batch) {
            const QString key = entry.value(u"key"_s).toString();
            const QString type = answer->value(key);
            if (type.isEmpty() || type == u"default"_s)
                continue;
            const UsageTypeAssignment assignment{entry.value(u"category"_s).toString(), key, type};
            assignments.removeIf([&](const UsageTypeAssignment& a) { return a.key == key; });
            assignments.append(assignment);
            retags.append(assignment);
            AppLogService::add(u"Applied Category"_s, u"AI"_s, {{u"key"_s, key}, {u"new_type"_s, type}});
        }
        if (!assignments.isEmpty()) {
            m_store.batchSetUsageTypeAssignments(assignments);
            m_store.batchUpdateTypeByKeys(retags);
        }
        if (offset + kBatchSize < pending.size())
            co_await clockDelay(m_clock, 500ms);
    }
}

} // namespace orvane
