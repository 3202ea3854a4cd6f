#pragma once

#include "core/records/app_limit_rule.h"

#include <QList>

namespace orvane {

class SqliteService;
struct StoreDaos;
struct AppLimitsAnswer;

// The live daily limit rules, by application key.
struct AppLimitsQuestion {
    AppLimitsAnswer operator()(SqliteService& store) const;
};

struct AppLimitsAnswer {
    using Question = AppLimitsQuestion;

    QList<AppLimitRule> rules;

    static AppLimitsAnswer ask(StoreDaos& daos, const Question& question);
};

} // namespace orvane
