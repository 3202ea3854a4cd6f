#include "ui/pages/tasks/task_list_body.h"

#include "ui/kit/busy_bar.h"
#include "ui/kit/page_state_view.h"
#include "ui/kit/tab_order.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_rows_model.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

TaskListBody::TaskListBody(TaskPageState& state, TaskPageActions& actions, taskui::QuickAddRow::Look look,
                           QString& draft, QVBoxLayout& layout, QWidget& host)
    : m_state(state), m_actions(actions), m_look(look), m_draft(draft), m_layout(layout), m_host(host),
      m_open(std::make_unique<TaskRowsModel>([](const TaskSummary& s) { return !s.isCompleted(); })),
      m_completed(std::make_unique<TaskRowsModel>([](const TaskSummary& s) { return s.isCompleted(); }))
{
    renderQuickAdd();
    connect(&m_state.filter(), &TaskFilter::changed, this, &TaskListBody::renderQuickAdd);
}

TaskListBody::~TaskListBody() = default;

void TaskListBody::renderQuickAdd()
{
    const std::optional<QString> category = m_state.filter().state().selectedCategoryId;
    if (m_quickAdd && category == m_quickAddCategory)
        return;
    m_quickAddCategory = category;
    auto* row = new taskui::QuickAddRow(m_state, m_actions, m_look, m_draft, &m_host);
    if (m_quickAdd) {
        delete m_layout.replaceWidget(m_quickAdd, row); // the replaced item is ours
        takeTabPlace(*row, *m_quickAdd); // above the rows, not after them
        m_quickAdd->deleteLater();
    } else {
        m_layout.addWidget(row);
    }
    m_quickAdd = row;
}

void TaskListBody::setLists(QWidget* lists)
{
    m_lists = lists;
    m_view = new PageStateView(&m_host);
    auto* loading = new QWidget;
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->setContentsMargins(0, 0, 0, 0);
    loadingLayout->addWidget(busyBar(loading));
    m_view->setLoadingView(loading);
    m_view->setDataView(lists);
    setTone(*m_view->errorText(), ColorRole::TextMuted);
    m_layout.addWidget(m_view, 1);
    TaskList* list = &m_state.taskList();
    connect(m_view, &PageStateView::retryRequested, list, &TaskList::invalidate);
    connect(list, &ProviderBase::changed, this, &TaskListBody::render);
    connect(&m_state.categories(), &ProviderBase::changed, this, &TaskListBody::render);
    render();
}

bool TaskListBody::showsLists() const
{
    return m_view->state() == PageStateView::State::Data;
}

void TaskListBody::render()
{
    const auto& list = m_state.taskList().state();
    if (list.isLoading() && list.hasValue() && m_filled)
        return; // keeps the rows until the new ones are there
    if (list.isLoading() && !list.hasValue()) {
        m_view->showLoading();
    } else if (list.hasError()) {
        m_view->showError(t(tasktext::kLoadFailed));
    } else { // the rows loaded, or those of the last visit while they load again
        m_filled = true;
        m_open->setRows(*list.value());
        m_completed->setRows(*list.value());
        const QString search = m_state.filter().state().searchQuery;
        if (m_search && *m_search != search)
            scrollListsToTop(); // else the first matches stay above an offset kept from the rows before
        m_search = search;
        if (m_open->rowCount() + m_completed->rowCount() == 0) {
            const QString saying = taskui::EmptyStateView::sayingFor(m_state);
            if (saying != m_emptySaying) // else the view stays, and the keys on its button
                m_view->setEmptyView(new taskui::EmptyStateView(m_state, m_actions));
            m_emptySaying = saying;
            m_view->showEmpty();
        } else {
            m_view->showData();
        }
    }
    emit rendered();
}

void TaskListBody::scrollListsToTop()
{
    QList<QAbstractScrollArea*> lists = m_lists->findChildren<QAbstractScrollArea*>();
    if (auto* own = qobject_cast<QAbstractScrollArea*>(m_lists))
        lists.append(own);
    for (QAbstractScrollArea* list : lists)
        list->verticalScrollBar()->setValue(0);
}

} // namespace orvane
