#pragma once

#include "core/records/tasks.h"
#include "store/task_summary_query.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

class SqliteService;
struct StoreDaos;
struct TasksListAnswer;
struct TaskCategoriesAnswer;

// A title as the task search compares it: lower-cased and trimmed, and its pinyin.
struct TitleSearchKey {
    QString text;
    QString pinyin;

    friend bool operator==(const TitleSearchKey&, const TitleSearchKey&) = default;
};
using TitleSearchKeys = QHash<QString, TitleSearchKey>; // by title

// What the task page lists: the summaries of the query with each title's search key, made here off the interface
// thread (converting 20,000 titles takes a while); a title among the known keys (the last load's) keeps its key.
struct TasksListQuestion {
    TaskSummaryQuery query;
    TitleSearchKeys knownKeys;

    TasksListAnswer operator()(SqliteService& store) const;
};

struct TasksListAnswer {
    using Question = TasksListQuestion;

    QList<TaskSummaryRow> rows;
    QList<TitleSearchKey> keys; // in the rows' order
    TitleSearchKeys keysByTitle; // to pass to the next load

    static TasksListAnswer ask(StoreDaos& daos, const Question& question);
};

// The task categories the page offers (the daily root tasks), and, when one is named, its todo tasks.
struct TaskCategoriesQuestion {
    std::optional<QString> tasksOf;

    TaskCategoriesAnswer operator()(SqliteService& store) const;
};

struct TaskCategoriesAnswer {
    using Question = TaskCategoriesQuestion;

    QList<Tasks> categories;
    QList<Tasks> tasks; // the todo tasks of tasksOf

    static TaskCategoriesAnswer ask(StoreDaos& daos, const Question& question);
};

} // namespace orvane
