#include "analysis/goal_advisor.h"

#include "analysis/ai_proxy_client.h"
#include "core/clock.h"
#include "store/bound_store.h"
#include "store/queries/catalogue_query.h"

#include <QDebug>
#include <QJsonArray>

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

bool absent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

QString text(const QJsonObject& map, const QString& key, const QString& fallback)
{
    const QJsonValue value = map.value(key);
    if (absent(value))
        return fallback;
    if (!value.isString())
        throw std::runtime_error(("\"" + key + "\" is not text").toStdString());
    return value.toString();
}

std::optional<QString> optionalText(const QJsonObject& map, const QString& key)
{
    if (absent(map.value(key)))
        return std::nullopt;
    return text(map, key, {});
}

} // namespace

GoalSuggestion GoalSuggestion::fromMap(const QJsonObject& map)
{
    GoalSuggestion suggestion;
    suggestion.title = text(map, u"title"_s, {});
    suggestion.description = optionalText(map, u"description"_s);
    suggestion.targetType = text(map, u"target_type"_s, u"increase"_s);
    suggestion.metricType = text(map, u"metric_type"_s, u"total"_s);
    suggestion.metricKey = optionalText(map, u"metric_key"_s);
    const QJsonValue minutes = map.value(u"target_minutes"_s);
    if (!absent(minutes)) {
        if (!minutes.isDouble())
            throw std::runtime_error("\"target_minutes\" is not a number");
        suggestion.targetMinutes = static_cast<qint64>(std::trunc(minutes.toDouble()));
    }
    suggestion.period = text(map, u"period"_s, u"daily"_s);
    suggestion.reason = text(map, u"reason"_s, {});
    return suggestion;
}

GoalAdvisor::GoalAdvisor(DatabaseWorker& store, DeepSeekService& ai, const Clock& clock)
    : m_store(store), m_ai(ai), m_clock(clock)
{
}

QCoro::Task<QString> GoalAdvisor::usagePrompt()
{
    return usagePrompt(BoundStore(m_store, u"goal suggestions"_s));
}

QCoro::Task<QString> GoalAdvisor::usagePrompt(BoundStore store)
{
    const qint64 end = m_clock.nowMs();
    const qint64 start = end - 7LL * 24 * 3600 * 1000;
    auto job = [start, end](SqliteService& service) { return usagePrompt(service, start, end); };
    co_return co_await store.run(std::move(job));
}

QString GoalAdvisor::usagePrompt(SqliteService& store, qint64 start, qint64 end)
{
    QHash<QString, QString> labels;
    for (const UsageType& type : store.usageTypes().getAll())
        labels.insert(type.id, type.label);
    QStringList lines;
    for (const CatalogueEntry& app : store.ask<CatalogueAnswer>({CatalogueRange{start, end, {}}, true, false, true}).apps) {
        const qint64 seconds = app.seconds;
        if (seconds <= 60)
            continue;
        const QString name = app.appName.isEmpty() ? app.key : app.appName;
        const QString& type = app.type;
        const QString category = type != u"default"_s && labels.contains(type) ? labels.value(type) : u"未分类"_s;
        lines << name + u" ("_s + category + u"): "_s + QString::number(static_cast<double>(seconds) / 3600.0, 'f', 1)
                + u"h/7天"_s;
    }
    if (lines.isEmpty())
        return {};
    return u"用户近7天应用使用情况：\n"_s + lines.join(u'\n');
}

QCoro::Task<QList<GoalSuggestion>> GoalAdvisor::suggestGoals()
{
    try {
        // The suggestions belong to the data they were asked from: once it is cleared, neither the question nor
        // its answer goes further.
        const BoundStore store(m_store, u"goal suggestions"_s);
        const QString prompt = co_await usagePrompt(store);
        if (prompt.isEmpty())
            co_return {};
        const auto answer = co_await m_ai.chatJson(prompt, store.stamp());
        store.ensureCurrent(u"answer"_s);
        if (!answer || absent(answer->value(u"suggestions"_s)))
            co_return {};
        const QJsonValue suggestions = answer->value(u"suggestions"_s);
        if (!suggestions.isArray())
            throw std::runtime_error("\"suggestions\" is not an array");
        QList<GoalSuggestion> result;
        for (const QJsonValue& element : suggestions.toArray()) {
            if (!element.isObject())
                throw std::runtime_error("a suggestion is not an object");
            GoalSuggestion suggestion = GoalSuggestion::fromMap(element.toObject());
            if (!suggestion.title.isEmpty())
                result.append(std::move(suggestion));
        }
        co_return result;
    } catch (const PastGenerationError&) {
        co_return {}; // refused and logged: the data it was asked from has been cleared
    } catch (const std::exception& e) {
        qInfo().noquote() << u"GoalAdvisor.suggestGoals failed: "_s + QString::fromUtf8(e.what());
        co_return {};
    }
}

} // namespace orvane
