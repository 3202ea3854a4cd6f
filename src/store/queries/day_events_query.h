#pragma once

#include "core/records/usage_event.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace orvane {

class SqliteService;
struct StoreDaos;
struct DayEventsAnswer;

// What the data cleaner lists: the usage events of one local day, newest first, and the usage types they may take.
struct DayEventsQuestion {
    QDate day;

    DayEventsAnswer operator()(SqliteService& store) const;
};

struct DayEventsAnswer {
    using Question = DayEventsQuestion;

    QList<UsageEvent> events;
    QStringList typeIds; // in the store's order

    static DayEventsAnswer ask(StoreDaos& daos, const Question& question);
};

} // namespace orvane
