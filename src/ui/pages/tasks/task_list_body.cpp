#include "ui/pages/tasks/task_list_body.h"

#include "ui/kit/busy_bar.h"
#include "ui/kit/centred_message.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_rows_model.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/pages/tasks/task_widgets.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvane {

TaskListBody::TaskListBody(QWidget& host, QVBoxLayout& layout, QWidget& lists)
    : m_host(host), m_layout(layout), m_lists(lists)
{
    m_lists.hide();
}

void TaskListBody::render(TaskPageState& state, std::initializer_list<TaskRowsModel*> models)
{
    const auto& list = state.taskList().state();
    if (list.isLoading() && list.hasValue())
        return; // keeps the rows until the new ones are there
    if (list.isLoading()) {
        show(busyBar(&m_host));
        return;
    }
    if (list.hasError()) {
        show(centredMessage(t(tasktext::kLoadFailed), ColorRole::TextMuted, &m_host));
        return;
    }
    bool empty = true;
    for (TaskRowsModel* model : models) {
        model->setRows(*list.value());
        empty = empty && model->rowCount() == 0;
    }
    const QString search = state.filter().state().searchQuery;
    if (m_search && *m_search != search)
        scrollListsToTop(); // else the first matches stay above an offset kept from the rows before
    m_search = search;
    if (empty)
        show(new taskui::EmptyStateView(state, &m_host)); // anew: it follows the categories and the filter
    else
        show(&m_lists);
}

void TaskListBody::scrollListsToTop()
{
    QList<QAbstractScrollArea*> lists = m_lists.findChildren<QAbstractScrollArea*>();
    if (auto* own = qobject_cast<QAbstractScrollArea*>(&m_lists))
        lists.append(own);
    for (QAbstractScrollArea* list : lists)
        list->verticalScrollBar()->setValue(0);
}

void TaskListBody::show(QWidget* body)
{
    if (body == m_body)
        return;
    if (m_body == &m_lists) {
        m_layout.removeWidget(&m_lists);
        m_lists.hide();
    } else if (m_body) {
        m_layout.removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_layout.addWidget(body, 1);
    body->show();
    m_body = body;
}

} // namespace orvane
