#pragma once

#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvane {

class AiFunction;

// An application offered for categorisation.
struct AiAppEntry {
    QString key;
    QString appName;
    QString title;
};

// A usage category the AI may choose.
struct AiCategoryEntry {
    QString id;
    QString label;
    QString description;
};

// The one client of the hosted AI function. It holds no AI credentials: every request goes through the given
// function, which chooses the model and answers with its text. The two public
// requests never throw: every failure is logged and answers nothing.
class DeepSeekService final {
public:
    explicit DeepSeekService(std::unique_ptr<AiFunction> function);
    ~DeepSeekService();

    // Goal suggestions for the user's week; the answer object, or nothing.
    QCoro::Task<std::optional<QJsonObject>> chatJson(QString userPrompt);
    // Application key -> category id, only ids of the given categories; nothing when no entry is usable.
    QCoro::Task<std::optional<QHash<QString, QString>>> categorizeAppsBatch(QList<AiAppEntry> apps,
                                                                           QList<AiCategoryEntry> categories);

    // Trims the answer and takes it out of a Markdown code fence.
    static QString cleanAnswer(const QString& answer);
    static QString categorizationPrompt(const QList<AiAppEntry>& apps, const QList<AiCategoryEntry>& categories);

private:
    QCoro::Task<std::optional<QString>> chatCompletionWithSystem(QString systemPrompt, QString userPrompt,
                                                                 QString promptKey);
    // Logs, reports and rethrows a failure of the call.
    QCoro::Task<std::optional<QString>> callViaEdgeFunction(QJsonArray messages, QString promptKey);

    std::unique_ptr<AiFunction> m_function;
};

} // namespace orvane
