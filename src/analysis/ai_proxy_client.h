#pragma once

#include "core/data_generation.h"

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
// function, which chooses the model and answers with its text. The two public requests never fail: every failure
// is logged and answers nothing. A request made of local data names the work it was read for (`work`); once that
// work's generation has ended the request is refused (PastGenerationError passes through, neither logged as a
// failure nor reported).
class DeepSeekService final {
public:
    using Work = std::optional<DataGeneration::Stamp>;

    explicit DeepSeekService(std::unique_ptr<AiFunction> function);
    ~DeepSeekService();

    // Goal suggestions for the user's week; the answer object, or nothing.
    QCoro::Task<std::optional<QJsonObject>> chatJson(QString userPrompt, Work work = {});
    // Application key -> category id, only ids of the given categories; nothing when no entry is usable.
    QCoro::Task<std::optional<QHash<QString, QString>>> categorizeAppsBatch(QList<AiAppEntry> apps,
                                                                           QList<AiCategoryEntry> categories,
                                                                           Work work = {});

    // Trims the answer and takes it out of a Markdown code fence.
    static QString cleanAnswer(const QString& answer);
    static QString categorizationPrompt(const QList<AiAppEntry>& apps, const QList<AiCategoryEntry>& categories);

private:
    QCoro::Task<std::optional<QString>> chatCompletionWithSystem(QString systemPrompt, QString userPrompt,
                                                                 QString promptKey, Work work);
    // Logs, reports and rethrows a failure of the call.
    QCoro::Task<std::optional<QString>> callViaEdgeFunction(QJsonArray messages, QString promptKey, Work work);

    std::unique_ptr<AiFunction> m_function;
};

} // namespace orvane
