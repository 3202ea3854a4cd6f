#include "ui/pages/tasks/adaptive_task_page.h"

#include "ui/pages/tasks/mobile_task_list.h"
#include "ui/pages/tasks/task_filter_bars.h"
#include "ui/pages/tasks/task_kanban_view.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_table_view.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/pages/tasks/task_widgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

AdaptiveTaskPage::AdaptiveTaskPage(SqliteService& store, const Clock& clock, SyncEventBus& bus, QWidget* parent)
    : QWidget(parent), m_state(std::make_unique<TaskPageState>(store, clock, bus)), m_layout(new QVBoxLayout(this))
{
    setObjectName(u"tasksPage"_s);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetNoConstraint); // the width decides the layout, not the other way round
    auto* titleBar = new QWidget(this);
    titleBar->setObjectName(u"tasksTitleBar"_s);
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(20, 10, 12, 10);
    m_title = new QLabel(titleBar);
    m_title->setProperty("textStyle", u"appBarTitle"_s);
    titleLayout->addWidget(m_title, 1);
    m_viewToggle = new QToolButton(titleBar);
    m_refresh = new QToolButton(titleBar);
    for (QToolButton* button : {m_viewToggle, m_refresh}) {
        button->setAutoRaise(true);
        button->setIconSize(QSize(22, 22));
        button->setCursor(Qt::PointingHandCursor);
        titleLayout->addWidget(button);
    }
    m_layout->addWidget(titleBar);
    connect(m_viewToggle, &QToolButton::clicked, this, [this] { m_state->toggleViewMode(); });
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_state->taskList().invalidate(); });
    connect(&m_state->viewMode(), &TaskViewModeNotifier::changed, this, [this] {
        renderTitleBar();
        renderBody();
    });
    buildActions();
    m_narrow = width() < kNarrowBelow;
    renderTitleBar();
    renderBody();
}

AdaptiveTaskPage::~AdaptiveTaskPage()
{
    // The views (and old ones waiting for deletion) watch the state: they go first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_body = nullptr;
}

void AdaptiveTaskPage::buildActions()
{
    m_actions.startTask = [this](const Tasks& task) { m_state->taskList().startTask(*task.id); };
    m_actions.stopTask = [this](const Tasks& task) { m_state->taskList().stopTask(*task.id); };
    m_actions.setCompleted = [this](const Tasks& task, bool completed) {
        if (completed && task.isLocked)
            return; // TODO message
        m_state->taskList().toggleTaskStatus(*task.id, completed);
    };
    m_actions.editTask = [](const Tasks&) {};
    m_actions.deleteTask = [](const Tasks&) {};
    m_actions.taskOptions = [](const Tasks&) {};
    m_actions.createCategory = [] {};
    m_actions.renameCategory = [](const Tasks&) {};
    m_actions.deleteCategory = [](const Tasks&) {};
    m_actions.categoryOptions = [](const Tasks&) {};
    m_actions.filterOptions = [] {};
    m_actions.showSuccess = [](const QString&, int) {};
    m_actions.showWarning = [](const QString&) {};
    m_actions.showError = [](const QString&, const QString&) {};
}

void AdaptiveTaskPage::renderTitleBar()
{
    const ThemeColors& c = taskui::colors(*this);
    m_title->setText(t(tasktext::kTasks));
    const bool kanban = m_state->viewMode().mode() == TaskViewMode::Kanban;
    const QString toggleName = t(kanban ? tasktext::kToTable : tasktext::kToKanban);
    m_viewToggle->setIcon(QIcon(taskui::renderIconPixmap(kanban ? IconName::ViewList : IconName::GridView, c.onSurface, 22)));
    m_viewToggle->setToolTip(toggleName.toHtmlEscaped());
    m_viewToggle->setAccessibleName(toggleName);
    m_viewToggle->setVisible(!m_narrow);
    m_refresh->setIcon(QIcon(taskui::renderIconPixmap(IconName::Refresh, c.onSurface, 22)));
    m_refresh->setToolTip(t(tasktext::kRefresh).toHtmlEscaped());
    m_refresh->setAccessibleName(t(tasktext::kRefresh));
}

void AdaptiveTaskPage::renderBody()
{
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_narrow) {
        layout->addWidget(new MobileFilterBar(*m_state, m_actions, body));
        layout->addWidget(new MobileTaskList(*m_state, m_actions, m_newTaskDraft, body), 1);
    } else {
        layout->addWidget(new DesktopFilterBar(*m_state, m_actions, body));
        auto* divider = new QFrame(body);
        divider->setFixedHeight(1);
        divider->setStyleSheet(u"background-color: %1; border: none;"_s.arg(taskui::rgba(taskui::colors(*this).divider)));
        layout->addWidget(divider);
        if (m_state->viewMode().mode() == TaskViewMode::Kanban)
            layout->addWidget(new TaskKanbanView(*m_state, m_actions, body), 1);
        else
            layout->addWidget(new TaskTableView(*m_state, m_actions, m_newTaskDraft, body), 1);
    }
    if (m_body) {
        m_layout->replaceWidget(m_body, body);
        m_body->hide();
        m_body->deleteLater();
    } else {
        m_layout->addWidget(body, 1);
    }
    m_body = body;
}

void AdaptiveTaskPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool narrow = event->size().width() < kNarrowBelow;
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    renderTitleBar();
    renderBody();
}

void AdaptiveTaskPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        renderTitleBar();
        renderBody();
    }
}

} // namespace orvane
