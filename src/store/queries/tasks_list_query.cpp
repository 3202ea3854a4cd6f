#include "store/queries/tasks_list_query.h"

#include "core/pinyin_converter.h"
#include "store/sqlite_service.h"
#include "store/store_daos.h"

using namespace Qt::StringLiterals;

namespace orvane {

TasksListAnswer TasksListQuestion::operator()(SqliteService& store) const
{
    return store.ask<TasksListAnswer>(*this);
}

TasksListAnswer TasksListAnswer::ask(StoreDaos& daos, const Question& question)
{
    TasksListAnswer answer;
    answer.rows = daos.tasks.getTaskSummaries(question.query);
    answer.keys.reserve(answer.rows.size());
    answer.keysByTitle.reserve(answer.rows.size());
    for (const TaskSummaryRow& row : answer.rows) {
        const QString& title = row.task.title;
        const auto known = question.knownKeys.constFind(title);
        const TitleSearchKey key = known != question.knownKeys.cend()
            ? *known
            : TitleSearchKey{title.toLower().trimmed(), PinyinConverter::toPinyin(title).toLower()};
        answer.keys.append(key);
        answer.keysByTitle.insert(title, key);
    }
    return answer;
}

TaskCategoriesAnswer TaskCategoriesQuestion::operator()(SqliteService& store) const
{
    return store.ask<TaskCategoriesAnswer>(*this);
}

TaskCategoriesAnswer TaskCategoriesAnswer::ask(StoreDaos& daos, const Question& question)
{
    TaskCategoriesAnswer answer;
    answer.categories = daos.tasks.getDailyRootTasks();
    if (question.tasksOf)
        answer.tasks = daos.tasks.getTasksByType(u"todo"_s, question.tasksOf);
    return answer;
}

} // namespace orvane
