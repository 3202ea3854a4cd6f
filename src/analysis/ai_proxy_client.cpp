#include "analysis/ai_proxy_client.h"

#include "core/ai_function.h"
#include "core/app_log_service.h"
#include "core/error_text.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

const QString kGoalAdvisorSystem = uR"(你是一位时间管理专家。请根据用户过去 7 天的应用使用情况，给出 3 到 5 个个性化的目标建议。
规则：
- 生产力类应用使用 "increase" 目标；娱乐和社交类应用使用 "decrease" 目标。
- 目标时长要合理，以实际使用为依据，不要定得过高。
- 优先给出每日目标（daily），只在合适时给出每周目标（weekly）。
- metric_type 只能是 "category"、"app" 或 "total"。
- 返回 JSON。
返回格式：
{"suggestions": [{"title": "简短的中文目标标题", "description": "一句话说明", "target_type": "increase 或 decrease", "metric_type": "category、app 或 total", "metric_key": "应用 key 或分类 id，total 时为 null", "target_minutes": 数字, "period": "daily 或 weekly", "reason": "建议理由（中文）"}]})"_s;

const QString kCategorizeSystem = uR"(You categorize the applications of a time-tracking application. Put each application into the most fitting category, judging by its application name and window title.
Rules:
1. Choose only from the given category list; never invent a category.
2. Return a pure JSON array only, without Markdown or explanation.
3. Give each item "key" (an exact match from the input) and "type" (a category id from the list).)"_s;

QJsonValue decode(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(("the answer is not JSON: " + error.errorString()).toStdString());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace

DeepSeekService::DeepSeekService(std::unique_ptr<AiFunction> function) : m_function(std::move(function)) {}

DeepSeekService::~DeepSeekService() = default;

QString DeepSeekService::cleanAnswer(const QString& answer)
{
    static const QRegularExpression opening(u"^```\\w*\\n?"_s);
    static const QRegularExpression closing(u"\\n?```$"_s);
    QString text = answer.trimmed();
    if (text.startsWith(u"```"_s)) {
        const auto open = opening.match(text);
        if (open.hasMatch())
            text.remove(open.capturedStart(), open.capturedLength());
        const auto close = closing.match(text);
        if (close.hasMatch())
            text.remove(close.capturedStart(), close.capturedLength());
    }
    return text;
}

QCoro::Task<std::optional<QString>> DeepSeekService::callViaEdgeFunction(QJsonArray messages, QString promptKey,
                                                                         Work work)
{
    AppLogService::add(u"Calling via Edge Function proxy"_s, u"AI"_s);
    const QJsonObject body{{u"messages"_s, messages},
                           {u"response_format"_s, QJsonObject{{u"type"_s, u"json_object"_s}}},
                           {u"prompt_key"_s, promptKey}};
    std::optional<QString> failure;
    std::optional<QString> content;
    try {
        const QJsonValue data = co_await m_function->call(body, std::move(work));
        if (!data.isUndefined() && !data.isNull() && !data.isObject())
            throw std::runtime_error("the AI proxy answered something other than an object");
        const QJsonValue field = data.toObject().value(u"content"_s);
        if (!field.isUndefined() && !field.isNull() && !field.isString())
            throw std::runtime_error("the AI proxy's content is not text");
        if (field.isString()) {
            content = field.toString();
            AppLogService::add(u"Edge Function response received"_s, u"AI"_s,
                               {{u"length"_s, static_cast<qint64>(content->size())}});
        }
        co_return content;
    } catch (const PastGenerationError&) {
        throw;
    } catch (const std::exception& e) {
        const QString text = errorText(e);
        AppLogService::add(u"Edge Function error"_s, u"AI"_s, {{u"error"_s, text}});
        m_function->reportFailure(e);
        throw;
    }
}

QCoro::Task<std::optional<QString>> DeepSeekService::chatCompletionWithSystem(QString systemPrompt, QString userPrompt,
                                                                              QString promptKey, Work work)
{
    const QJsonArray messages{QJsonObject{{u"role"_s, u"system"_s}, {u"content"_s, systemPrompt}},
                              QJsonObject{{u"role"_s, u"user"_s}, {u"content"_s, userPrompt}}};
    co_return co_await callViaEdgeFunction(messages, promptKey, std::move(work));
}

QCoro::Task<std::optional<QJsonObject>> DeepSeekService::chatJson(QString userPrompt, Work work)
{
    try {
        const auto answer =
            co_await chatCompletionWithSystem(kGoalAdvisorSystem, userPrompt, u"goal_advisor"_s, std::move(work));
        if (!answer)
            co_return std::nullopt;
        const QJsonValue value = decode(cleanAnswer(*answer));
        if (!value.isObject())
            co_return std::nullopt;
        co_return value.toObject();
    } catch (const PastGenerationError&) {
        throw;
    } catch (const std::exception& e) {
        AppLogService::add(u"chatJson failed"_s, u"AI"_s, {{u"error"_s, errorText(e)}});
        co_return std::nullopt;
    }
}

QString DeepSeekService::categorizationPrompt(const QList<AiAppEntry>& apps, const QList<AiCategoryEntry>& categories)
{
    QStringList categoryLines;
    for (const AiCategoryEntry& category : categories) {
        QString line = u"- "_s + category.id + u": "_s + category.label;
        if (!category.description.isEmpty())
            line += u" — "_s + category.description;
        categoryLines << line;
    }
    QStringList appLines;
    for (qsizetype i = 0; i < apps.size(); ++i)
        appLines << QString::number(i + 1) + u". key="_s + quoted(apps[i].key) + u" | name="_s
                + quoted(apps[i].appName) + u" | title="_s + quoted(apps[i].title);
    return u"## Available Categories\n"_s + categoryLines.join(u'\n') + u"\n\n## Apps to Categorize\n"_s
        + appLines.join(u'\n')
        + u"\n\n## Response Format\nReturn a JSON array. Example:\n"
          u"[{\"key\": \"code\", \"type\": \"work\"}, {\"key\": \"spotify\", \"type\": \"entertainment\"}]"_s;
}

QCoro::Task<std::optional<QHash<QString, QString>>> DeepSeekService::categorizeAppsBatch(
    QList<AiAppEntry> apps, QList<AiCategoryEntry> categories, Work work)
{
    if (apps.isEmpty() || categories.isEmpty())
        co_return std::nullopt;
    try {
        const QString prompt = categorizationPrompt(apps, categories);
        const auto answer =
            co_await chatCompletionWithSystem(kCategorizeSystem, prompt, u"categorize_apps"_s, std::move(work));
        if (!answer)
            co_return std::nullopt;
        const QJsonValue value = decode(cleanAnswer(*answer));
        if (!value.isArray())
            throw std::runtime_error("the categorisation answer is not a JSON array");
        QSet<QString> knownIds;
        for (const AiCategoryEntry& category : categories)
            knownIds.insert(category.id);
        QHash<QString, QString> result;
        for (const QJsonValue& element : value.toArray()) {
            if (!element.isObject())
                continue;
            const QJsonValue key = element.toObject().value(u"key"_s);
            const QJsonValue type = element.toObject().value(u"type"_s);
            if (key.isUndefined() || key.isNull() || type.isUndefined() || type.isNull())
                continue;
            const QString keyText = key.toVariant().toString();
            const QString typeText = type.toVariant().toString();
            if (!knownIds.contains(typeText)) // only the categories offered; never one the model made up
                continue;
            result.insert(keyText, typeText);
        }
        AppLogService::add(u"Batch categorization result"_s, u"AI"_s,
                           {{u"input_count"_s, static_cast<qint64>(apps.size())},
                            {u"output_count"_s, static_cast<qint64>(result.size())}});
        if (result.isEmpty())
            co_return std::nullopt;
        co_return result;
    } catch (const PastGenerationError&) {
        throw;
    } catch (const std::exception& e) {
        AppLogService::add(u"Batch categorization failed"_s, u"ai"_s, {{u"error"_s, errorText(e)}});
        co_return std::nullopt;
    }
}

} // namespace orvane
