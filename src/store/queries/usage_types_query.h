#pragma once

#include "core/records/usage_type.h"

#include <QDateTime>
#include <QList>

namespace orvane {

class SqliteService;
struct StoreDaos;
struct UsageTypesAnswer;

// The usage types (the categories of applications and websites) as stored.
struct UsageTypesQuestion {
    UsageTypesAnswer operator()(SqliteService& store) const;
};

struct UsageTypesAnswer {
    using Question = UsageTypesQuestion;

    QList<UsageType> types;

    static UsageTypesAnswer ask(StoreDaos& daos, const Question& question);
};

// The uncategorised type shown when the store holds no type "default"; never stored until it is edited.
UsageType syntheticDefaultType(const QDateTime& now);
// The types led by the synthetic "default" when they hold none.
QList<UsageType> withDefaultType(QList<UsageType> types, const QDateTime& now);

} // namespace orvane
