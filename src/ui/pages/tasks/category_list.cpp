#include "ui/pages/tasks/category_list.h"

#include "core/clock.h"
#include "store/commands/task_commands.h"
#include "store/database_worker.h"
#include "store/queries/tasks_list_query.h"
#include "ui/pages/tasks/task_list.h"


#include <algorithm>
#include <stdexcept>

namespace orvane {

CategoryList::CategoryList(DatabaseWorker& store, const Clock& clock, QObject* parent)
    : AsyncProvider(parent), m_store(store), m_clock(clock)
{
}

QCoro::Task<QList<Tasks>> CategoryList::build()
{
    TaskCategoriesQuestion question{};
    co_return (co_await m_store.run(std::move(question))).categories;
}

QCoro::Task<> CategoryList::createDefaults()
{
    return m_store.run(commands::CreateDefaultCategories{});
}

QCoro::Task<> CategoryList::createCategory(BoundStore store, QString name)
{
    return store.run(commands::CreateCategory{name, m_clock.now()});
}

QCoro::Task<> CategoryList::renameCategory(BoundStore store, QString id, QString name)
{
    return store.run(commands::RenameCategory{id, name});
}

QCoro::Task<> CategoryList::deleteCategory(BoundStore store, QString id, bool deleteTasks, std::optional<QString> targetId)
{
    return store.run(commands::DeleteCategory{id, deleteTasks, targetId});
}

CategoryTaskCount::CategoryTaskCount(CategoryList& categories, TaskList& tasks, QObject* parent)
    : AsyncProvider(parent), m_categories(categories), m_tasks(tasks)
{
    connect(&m_categories, &ProviderBase::changed, this, &CategoryTaskCount::recount);
    connect(&m_tasks, &ProviderBase::changed, this, &CategoryTaskCount::recount);
    recount();
}

void CategoryTaskCount::recount()
{
    if (m_categories.state().isLoading() || m_tasks.state().isLoading())
        return; // counted once both have loaded
    invalidate();
}

int CategoryTaskCount::countFor(const std::optional<QString>& categoryId) const
{
    if (!categoryId || !state().hasValue())
        return 0;
    return state().value()->value(*categoryId, 0);
}

QCoro::Task<QHash<QString, int>> CategoryTaskCount::build()
{
    if (m_categories.state().hasError())
        throw std::runtime_error(m_categories.state().error().toStdString());
    if (m_tasks.state().hasError())
        throw std::runtime_error(m_tasks.state().error().toStdString());
    co_return taskSummaries::openCountsByCategory(m_categories.state().value().value_or(QList<Tasks>{}),
                                                  m_tasks.state().value().value_or(SummaryList{}));
}

} // namespace orvane
