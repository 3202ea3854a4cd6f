#include "ui/pages/tasks/task_page_state.h"

#include "ui/state/recent_values.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

const QString kRecentCategories = u"tasks.categories"_s;
const QString kRecentList = u"tasks.list"_s; // the list of the filter's defaults, which each visit starts from

} // namespace

TaskPageState::TaskPageState(DatabaseWorker& store, const Clock& clock, ChangeBus& bus, RecentValues* recent,
                             QObject* parent)
    : QObject(parent), m_store(store), m_clock(clock), m_taskList(store, clock, m_filter), m_categories(store, clock),
      m_counts(m_categories, m_taskList)
{
    m_taskList.listenToTables(bus, {u"tasks"_s, u"task_sessions"_s});
    m_categories.listenToTables(bus, {u"tasks"_s});
    // A selected category that is gone (deleted here or by a sync) leaves the Overall view selected, so that
    // nothing is added under it any more.
    connect(&m_categories, &ProviderBase::changed, this, [this] {
        const auto& categories = m_categories.state();
        const std::optional<QString> selected = m_filter.state().selectedCategoryId;
        if (!selected || categories.isLoading() || !categories.hasValue())
            return;
        if (std::ranges::none_of(*categories.value(), [&selected](const Tasks& c) { return c.id == selected; }))
            m_filter.selectCategory(std::nullopt);
    });
    if (recent)
        keepForNextVisit(*recent);
    m_categories.invalidate();
    m_taskList.invalidate();
}

void TaskPageState::keepForNextVisit(RecentValues& recent)
{
    if (const QList<Tasks>* categories = recent.find<QList<Tasks>>(kRecentCategories))
        m_categories.seed(*categories);
    if (const SummaryList* list = recent.find<SummaryList>(kRecentList))
        m_taskList.seed(*list);
    connect(&m_categories, &ProviderBase::changed, this, [this, &recent] {
        if (m_categories.state().status() == AsyncState<QList<Tasks>>::Status::Data)
            recent.keep(kRecentCategories, *m_categories.state().value());
    });
    connect(&m_taskList, &ProviderBase::changed, this, [this, &recent] {
        if (m_taskList.state().status() == AsyncState<SummaryList>::Status::Data && m_filter.state() == TaskFilterState{})
            recent.keep(kRecentList, *m_taskList.state().value());
    });
}

QCoro::Task<> TaskPageState::createDefaultCategories()
{
    return m_categories.createDefaults();
}

QCoro::Task<> TaskPageState::createCategory(BoundStore store, QString name)
{
    return m_categories.createCategory(std::move(store), std::move(name));
}

QCoro::Task<> TaskPageState::renameCategory(BoundStore store, QString id, QString name)
{
    return m_categories.renameCategory(std::move(store), std::move(id), std::move(name));
}

QCoro::Task<> TaskPageState::deleteCategory(BoundStore store, QString id, bool deleteTasks, std::optional<QString> targetId)
{
    return m_categories.deleteCategory(std::move(store), std::move(id), deleteTasks, std::move(targetId));
}

void TaskPageState::toggleViewMode()
{
    if (m_viewMode.mode() == TaskViewMode::Table)
        m_filter.selectCategory(std::nullopt);
    m_viewMode.toggleMode();
}

} // namespace orvane
