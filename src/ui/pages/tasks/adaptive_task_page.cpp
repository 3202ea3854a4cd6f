#include "ui/pages/tasks/adaptive_task_page.h"

#include "core/spawn.h"
#include "ui/kit/overlay.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/tasks/category_dialogs.h"
#include "ui/pages/tasks/mobile_task_list.h"
#include "ui/pages/tasks/task_dialogs.h"
#include "ui/pages/tasks/task_filter_bars.h"
#include "ui/pages/tasks/task_kanban_view.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_table_view.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/pages/tasks/task_widgets.h"
#include "ui/pages/tasks/task_writes.h"
#include "ui/style/layout_scale.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"
#include "ui/kit/divider.h"

#include <QEvent>
#include <QPointer>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

AdaptiveTaskPage::AdaptiveTaskPage(DatabaseWorker& store, const Clock& clock, ChangeBus& bus, RecentValues* recent,
                                   QWidget* parent)
    : QWidget(parent), m_state(std::make_unique<TaskPageState>(store, clock, bus, recent)),
      m_layout(new QVBoxLayout(this))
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
    setTextStyle(*m_title, TextStyle::AppBarTitle);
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
        showView();
    });
    buildActions();
    m_narrow = LayoutScale(width()).isCompact();
    followTheme(*m_refresh, [this] { renderTitleBar(); });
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
    TaskList& tasks = m_state->taskList();
    // Start, stop and completion show no message of their own; a refusal of the store is still told.
    const auto attempt = [this](QCoro::Task<> write, const QString& context) {
        spawn(awaitTaskWrite(QPointer<QWidget>(this), &m_actions, std::move(write), t(tasktext::kErrorPrefix)), context);
    };
    m_actions.startTask = [&tasks, attempt](const Tasks& task) { attempt(tasks.startTask(*task.id), u"startTask"_s); };
    m_actions.stopTask = [&tasks, attempt](const Tasks& task) { attempt(tasks.stopTask(*task.id), u"stopTask"_s); };
    m_actions.setCompleted = [this, &tasks, attempt](const Tasks& task, bool completed) {
        if (completed && task.isLocked) {
            m_actions.showWarning(t(tasktext::kLockedCannotComplete));
            return;
        }
        attempt(tasks.toggleTaskStatus(*task.id, completed), u"setTaskCompleted"_s);
    };
    m_actions.editTask = [this](const Tasks& task) { Overlay::open(this, new EditTaskForm(task, *m_state, m_actions), {}); };
    m_actions.deleteTask = [this](const Tasks& task) {
        Overlay::open(this, new DeleteTaskForm(task, *m_state, m_actions), {});
    };
    m_actions.taskOptions = [this](const Tasks& task) { spawn(taskOptionsSheet(task), u"taskOptions"_s); };
    m_actions.createCategory = [this] { Overlay::open(this, new CreateCategoryForm(*m_state, m_actions), {}); };
    m_actions.renameCategory = [this](const Tasks& category) {
        Overlay::open(this, new RenameCategoryForm(category, *m_state, m_actions), {});
    };
    m_actions.deleteCategory = [this](const Tasks& category) {
        spawn(runDeleteCategoryFlow(QPointer<QWidget>(this), m_state.get(), &m_actions, category), u"deleteCategory"_s);
    };
    m_actions.categoryOptions = [this](const Tasks& category) { spawn(categoryOptionsSheet(category), u"categoryOptions"_s); };
    m_actions.filterOptions = [this] {
        Overlay::open(this, new FilterSheet(*m_state), {.kind = Overlay::Kind::Sheet});
    };
    m_actions.showSuccess = [this](const QString& text, int durationMs) {
        SnackBar::show(this, {text, SnackMessage::Kind::Success, durationMs});
    };
    m_actions.showWarning = [this](const QString& text) { SnackBar::show(this, {text, SnackMessage::Kind::Warning}); };
    m_actions.showError = [this](const QString& prefix, const std::exception& error) { SnackBar::error(this, prefix, error); };
}

QCoro::Task<> AdaptiveTaskPage::taskOptionsSheet(Tasks task)
{
    const bool completed = task.status == QLatin1String("completed");
    QList<SheetMenu::Row> rows;
    if (completed)
        rows.append({u"reopen"_s, IconName::Undo, ColorRole::Warning, t(tasktext::kReopenTask)});
    else
        rows.append({u"complete"_s, IconName::CheckCircleOutlined, taskui::statusRole(u"completed"_s), t(tasktext::kMarkCompleted)});
    rows.append({u"edit"_s, IconName::Edit, ColorRole::TextPrimary, t(tasktext::kEdit)});
    rows.append({u"delete"_s, IconName::Delete, ColorRole::Error, t(tasktext::kDelete), true});
    QPointer<AdaptiveTaskPage> self(this);
    const QString choice =
        (co_await Overlay::show(this, new SheetMenu(rows, task.title), {.kind = Overlay::Kind::Sheet})).toString();
    if (!self)
        co_return;
    if (choice == u"complete"_s || choice == u"reopen"_s)
        m_actions.setCompleted(task, choice == u"complete"_s);
    else if (choice == u"edit"_s)
        m_actions.editTask(task);
    else if (choice == u"delete"_s)
        m_actions.deleteTask(task);
}

QCoro::Task<> AdaptiveTaskPage::categoryOptionsSheet(Tasks category)
{
    const QList<SheetMenu::Row> rows{{u"rename"_s, IconName::Edit, ColorRole::TextPrimary, t(tasktext::kRename)},
                                     {u"delete"_s, IconName::Delete, ColorRole::Error, t(tasktext::kDelete), true}};
    QPointer<AdaptiveTaskPage> self(this);
    const QString choice =
        (co_await Overlay::show(this, new SheetMenu(rows, category.title), {.kind = Overlay::Kind::Sheet})).toString();
    if (!self)
        co_return;
    if (choice == u"rename"_s)
        m_actions.renameCategory(category);
    else if (choice == u"delete"_s)
        m_actions.deleteCategory(category);
}

void AdaptiveTaskPage::renderTitleBar()
{
    const QColor iconColor = themeColor(ColorRole::TextPrimary);
    m_title->setText(t(tasktext::kTasks));
    const bool kanban = m_state->viewMode().mode() == TaskViewMode::Kanban;
    const QString toggleName = t(kanban ? tasktext::kToTable : tasktext::kToKanban);
    m_viewToggle->setIcon(QIcon(renderIconPixmap(kanban ? IconName::ViewList : IconName::GridView, iconColor, 22)));
    m_viewToggle->setToolTip(plainTooltip(toggleName));
    m_viewToggle->setAccessibleName(toggleName);
    m_viewToggle->setVisible(!m_narrow);
    m_refresh->setIcon(QIcon(renderIconPixmap(IconName::Refresh, iconColor, 22)));
    m_refresh->setToolTip(plainTooltip(t(tasktext::kRefresh)));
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
        layout->addWidget(themeDivider(body));
    }
    if (m_body) {
        delete m_layout->replaceWidget(m_body, body); // the replaced item is ours
        m_body->hide();
        m_body->deleteLater();
    } else {
        m_layout->addWidget(body, 1);
    }
    m_body = body;
    m_table = nullptr;
    m_kanban = nullptr;
    showView();
}

void AdaptiveTaskPage::showView()
{
    if (m_narrow)
        return;
    // Switching back and forth shows the view made before instead of building it again.
    const bool kanban = m_state->viewMode().mode() == TaskViewMode::Kanban;
    QWidget*& shown = kanban ? m_kanban : m_table;
    if (!shown) {
        if (kanban)
            shown = new TaskKanbanView(*m_state, m_actions, m_body);
        else
            shown = new TaskTableView(*m_state, m_actions, m_newTaskDraft, m_body);
        static_cast<QVBoxLayout*>(m_body->layout())->addWidget(shown, 1);
    }
    if (QWidget* other = kanban ? m_table : m_kanban)
        other->hide();
    shown->show();
}

void AdaptiveTaskPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool narrow = LayoutScale(event->size().width()).isCompact();
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    renderTitleBar();
    renderBody();
}

void AdaptiveTaskPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Every part below relabels itself in place and follows the theme by itself.
    if (event->type() == QEvent::LanguageChange)
        renderTitleBar();
}

} // namespace orvane
