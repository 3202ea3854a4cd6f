#pragma once

#include "core/records/ai_report.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace orvane {

class SqliteService;
struct StoreDaos;
struct AiReportsAnswer;
struct AiHintsAnswer;

// The reports page: the live AI reports of each type ("daily", "weekly", "monthly"), newest period first, at most
// the given number of each.
struct AiReportsQuestion {
    QList<std::pair<QString, int>> types; // type and limit

    AiReportsAnswer operator()(SqliteService& store) const;
};

struct AiReportsAnswer {
    using Question = AiReportsQuestion;

    QHash<QString, QList<AiReport>> byType;

    static AiReportsAnswer ask(StoreDaos& daos, const Question& question);
};

// The home page's AI hints: whether the day (text "yyyy-MM-dd") has its daily report, and how many applications
// still wait for a category.
struct AiHintsQuestion {
    QString date;

    AiHintsAnswer operator()(SqliteService& store) const;
};

struct AiHintsAnswer {
    using Question = AiHintsQuestion;

    bool hasDailyReport = false;
    int uncategorizedApps = 0;

    static AiHintsAnswer ask(StoreDaos& daos, const Question& question);
};

} // namespace orvane
