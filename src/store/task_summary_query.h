#pragma once

#include <QString>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

// What the task list asks for: tasks (or top-level ones, or the children of one category) with their seconds
// in [rangeStart, rangeEnd) and the end of their latest session.
struct TaskSummaryQuery {
    bool topLevelOnly = true; // without a parent: leave categories out
    std::optional<QString> parentId;
    qint64 rangeStart = 0;
    qint64 rangeEnd = 0;
    QString status = u"all"_s; // "all" or one status
};

} // namespace orvane
