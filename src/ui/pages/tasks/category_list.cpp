#include "ui/pages/tasks/category_list.h"

#include "core/clock.h"
#include "store/sqlite_service.h"
#include "ui/pages/tasks/task_list.h"

#include <algorithm>
#include <stdexcept>

namespace orvane {

CategoryList::CategoryList(SqliteService& store, const Clock& clock, QObject* parent)
    : AsyncProvider(parent), m_store(store), m_clock(clock)
{
}

QCoro::Task<QList<Tasks>> CategoryList::build()
{
    co_return m_store.getDailyRootTasks();
}

void CategoryList::createDefaults()
{
    m_store.createDefaultCategories();
    invalidate();
}

void CategoryList::createCategory(const QString& name)
{
    const QString id = m_store.createDailyWithGeneral(name);
    const QList<Tasks> tasks = m_store.getTasksByType(QStringLiteral("todo"), id);
    if (std::ranges::none_of(tasks, &Tasks::isGeneral)) {
        Tasks general;
        general.title = QStringLiteral("General ") + name;
        general.description = QStringLiteral("Default task for uncategorized items in ") + name;
        general.parentId = id;
        general.createdAt = m_clock.now();
        general.updatedAt = general.createdAt;
        m_store.insertTask(general);
    }
    invalidate();
}

void CategoryList::renameCategory(const QString& id, const QString& name)
{
    m_store.renameCategory(id, name);
    invalidate();
}

void CategoryList::deleteCategory(const QString& id, bool deleteTasks, const std::optional<QString>& targetId)
{
    m_store.deleteCategory(id, deleteTasks, targetId);
    invalidate();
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
                                                  m_tasks.state().value().value_or(QList<TaskSummary>{}));
}

} // namespace orvane
