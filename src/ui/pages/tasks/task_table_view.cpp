#include "ui/pages/tasks/task_table_view.h"

#include "ui/kit/context_menu_access.h"
#include "ui/kit/elided_label.h"
#include "ui/pages/tasks/task_page_actions.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/pages/tasks/task_widgets.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr int kTaskFlex = 4;
constexpr int kOtherFlex = 2;

QWidget* cell(QWidget* parent, QWidget* content, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* box = new QWidget(parent);
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->addWidget(content, 0, alignment);
    if (alignment & Qt::AlignLeft)
        layout->addStretch(1);
    return box;
}

QWidget* headerRow(QWidget* parent)
{
    const ThemeColors& c = taskui::colors(*parent);
    auto* header = new QWidget(parent);
    header->setObjectName(u"taskTableHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(u"#taskTableHeader { border-bottom: 1px solid %1; }"_s.arg(taskui::rgba(c.divider)));
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(32, 10, 16, 10);
    layout->setSpacing(0);
    const auto title = [&](const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), header);
        QFont f = label->font();
        f.setPixelSize(11);
        f.setWeight(QFont::DemiBold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        label->setFont(f);
        label->setStyleSheet(u"color: %1;"_s.arg(taskui::rgba(taskui::withAlpha(c.onSurfaceVariant, 0.7))));
        return cell(header, label);
    };
    layout->addWidget(title("TASK"), kTaskFlex);
    layout->addWidget(title("STATUS"), kOtherFlex);
    layout->addWidget(title("LAST ACTIVE"), kOtherFlex);
    layout->addWidget(title("TOTAL TIME"), kOtherFlex);
    layout->addSpacing(40);
    return header;
}

} // namespace

TaskTableRow::TaskTableRow(const TaskSummary& summary, int position, TaskPageState& state, TaskPageActions& actions,
                           QWidget* parent)
    : QWidget(parent), m_summary(summary), m_position(position), m_actions(actions)
{
    const ThemeColors& c = taskui::colors(*this);
    const Tasks& task = m_summary.task;
    const bool completed = m_summary.isCompleted();
    setMouseTracking(true);
    setMinimumHeight(48);
    offerContextMenu(*this); // Edit and Delete without a mouse
    setAccessibleName(task.title);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->setSpacing(0);

    layout->addWidget(new taskui::Dot(taskui::statusColor(task.status), 8, this));
    layout->addSpacing(8);

    auto* taskCell = new QWidget(this);
    taskCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* taskLayout = new QHBoxLayout(taskCell);
    taskLayout->setContentsMargins(0, 0, 8, 0);
    taskLayout->setSpacing(6);
    auto* check = new taskui::CompletionBox(task, m_actions, taskCell);
    taskLayout->addWidget(check);
    if (task.isLocked) {
        auto* lock = new QLabel(taskCell);
        lock->setPixmap(taskui::renderIconPixmap(IconName::Lock, QColor::fromRgb(0xF59E0B), 14));
        taskLayout->addWidget(lock);
    }
    auto* title = new ElidedLabel(task.title, taskCell);
    title->setWholeTextTooltip(true);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (completed) {
        QFont f = title->font();
        f.setStrikeOut(true);
        title->setFont(f);
        title->setColor(taskui::withAlpha(c.onSurfaceVariant, 0.7));
    }
    taskLayout->addWidget(title, 1);
    layout->addWidget(taskCell, kTaskFlex);

    layout->addWidget(cell(this, taskui::statusChip(task.status, this)), kOtherFlex);

    auto* lastActive = new QLabel(m_summary.lastSessionEnd ? m_summary.lastSessionEnd->toString(u"MM-dd HH:mm"_s) : u"-"_s, this);
    lastActive->setStyleSheet(u"color: %1;"_s.arg(taskui::rgba(c.onSurfaceVariant)));
    layout->addWidget(cell(this, lastActive), kOtherFlex);

    QFont mono(u"monospace"_s);
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(13);
    mono.setBold(true);
    layout->addWidget(cell(this, taskui::durationTicker(state.clock(), m_summary, mono,
                                                         m_summary.isRunning() ? c.primary : c.onSurface, this)),
                      kOtherFlex);

    auto* action = new QWidget(this);
    action->setFixedWidth(48);
    auto* actionLayout = new QHBoxLayout(action);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    if (!completed) {
        QToolButton* button = m_summary.isRunning()
            ? taskui::iconButton(IconName::Stop, c.error, 20, t(tasktext::kStop), action)
            : taskui::iconButton(IconName::PlayArrow, c.primary, 22, t(tasktext::kStart), action);
        const bool running = m_summary.isRunning();
        connect(button, &QToolButton::clicked, this, [this, running] {
            running ? m_actions.stopTask(m_summary.task) : m_actions.startTask(m_summary.task);
        });
        actionLayout->addWidget(button, 0, Qt::AlignCenter);
    }
    layout->addWidget(action);
    if (completed) {
        auto* dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.6);
        setGraphicsEffect(dim);
    }
}

void TaskTableRow::paintEvent(QPaintEvent*)
{
    const ThemeColors& c = taskui::colors(*this);
    QPainter painter(this);
    if (m_hovered || hasFocus())
        painter.fillRect(rect(), taskui::withAlpha(c.onSurfaceVariant, 0.12));
    else if (m_position % 2 == 0)
        painter.fillRect(rect(), taskui::withAlpha(c.onSurfaceVariant, 0.05));
}

void TaskTableRow::contextMenuEvent(QContextMenuEvent* event)
{
    openMenu(event->globalPos());
}

QMenu* TaskTableRow::openMenu(const QPoint& globalPos)
{
    const ThemeColors& c = taskui::colors(*this);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(m_summary.task.title);
    QAction* edit = menu->addAction(QIcon(taskui::renderIconPixmap(IconName::Edit, c.onSurface, 18)), t(tasktext::kEdit));
    QAction* remove = menu->addAction(QIcon(taskui::renderIconPixmap(IconName::Delete, c.error, 18)), t(tasktext::kDelete));
    const Tasks task = m_summary.task;
    TaskPageActions* actions = &m_actions;
    QObject* page = window();
    connect(edit, &QAction::triggered, page, [actions, task, page] {
        QTimer::singleShot(0, page, [actions, task] { actions->editTask(task); });
    });
    connect(remove, &QAction::triggered, page, [actions, task, page] {
        QTimer::singleShot(0, page, [actions, task] { actions->deleteTask(task); });
    });
    menu->popup(globalPos);
    return menu;
}

void TaskTableRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void TaskTableRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

TaskTableView::TaskTableView(TaskPageState& state, TaskPageActions& actions, QString& draft, QWidget* parent)
    : QWidget(parent), m_state(state), m_actions(actions), m_draft(draft), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(headerRow(this));
    renderQuickAdd();
    renderList();
    connect(&m_state.filter(), &TaskFilter::changed, this, &TaskTableView::renderQuickAdd);
    connect(&m_state.taskList(), &ProviderBase::changed, this, &TaskTableView::renderList);
    connect(&m_state.categories(), &ProviderBase::changed, this, &TaskTableView::renderList);
}

void TaskTableView::renderQuickAdd()
{
    const std::optional<QString> category = m_state.filter().state().selectedCategoryId;
    if (m_quickAdd && category == m_quickAddCategory)
        return;
    m_quickAddCategory = category;
    auto* row = new taskui::QuickAddRow(m_state, taskui::QuickAddRow::Look::Wide, m_draft, this);
    if (m_quickAdd) {
        delete m_layout->replaceWidget(m_quickAdd, row); // the replaced item is ours
        m_quickAdd->deleteLater();
    } else {
        m_layout->insertWidget(1, row);
    }
    m_quickAdd = row;
}

QList<TaskTableRow*> TaskTableView::rows() const
{
    return m_body ? m_body->findChildren<TaskTableRow*>() : QList<TaskTableRow*>{};
}

void TaskTableView::renderList()
{
    const auto& list = m_state.taskList().state();
    if (list.isLoading() && list.hasValue())
        return; // keeps the rows until the new ones are there
    QWidget* body = nullptr;
    const ThemeColors& c = taskui::colors(*this);
    if (list.isLoading()) {
        body = taskui::busyIndicator(this);
    } else if (list.hasError()) {
        body = taskui::centredMessage(t(tasktext::kLoadFailed), c.onSurfaceVariant, this);
    } else {
        QList<TaskSummary> open;
        QList<TaskSummary> completed;
        for (const TaskSummary& summary : *list.value())
            (summary.isCompleted() ? completed : open).append(summary);
        body = new QWidget(this);
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(0, 0, 0, 0);
        bodyLayout->setSpacing(0);
        if (open.isEmpty() && completed.isEmpty()) {
            bodyLayout->addWidget(new taskui::EmptyStateView(m_state, body), 1);
        } else {
            auto* scroll = new QScrollArea(body);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto* rows = new QWidget(scroll);
            auto* rowsLayout = new QVBoxLayout(rows);
            rowsLayout->setContentsMargins(0, 0, 0, 0);
            rowsLayout->setSpacing(0);
            for (int i = 0; i < open.size(); ++i)
                rowsLayout->addWidget(new TaskTableRow(open[i], i, m_state, m_actions, rows));
            rowsLayout->addStretch(1);
            scroll->setWidget(rows);
            bodyLayout->addWidget(scroll, 1);
            if (!completed.isEmpty()) {
                auto* doneScroll = new QScrollArea(body);
                doneScroll->setWidgetResizable(true);
                doneScroll->setFrameShape(QFrame::NoFrame);
                doneScroll->setFixedHeight(std::max(120, static_cast<int>(window()->height() * 0.3)));
                auto* doneRows = new QWidget(doneScroll);
                auto* doneLayout = new QVBoxLayout(doneRows);
                doneLayout->setContentsMargins(0, 0, 0, 0);
                doneLayout->setSpacing(0);
                for (int i = 0; i < completed.size(); ++i)
                    doneLayout->addWidget(new TaskTableRow(completed[i], i, m_state, m_actions, doneRows));
                doneLayout->addStretch(1);
                doneScroll->setWidget(doneRows);
                auto* section = new taskui::CollapsibleSection(tasktext::completedTasks(static_cast<int>(completed.size())),
                                                               doneScroll, body);
                section->setObjectName(u"completedSection"_s);
                section->setExpanded(m_completedExpanded);
                connect(section->header(), &QToolButton::toggled, this, [this](bool on) { m_completedExpanded = on; });
                section->setStyleSheet(u"#completedSection { border-top: 1px solid %1; }"_s.arg(taskui::rgba(c.divider)));
                bodyLayout->addWidget(section);
            }
        }
    }
    if (m_body) {
        delete m_layout->replaceWidget(m_body, body); // the replaced item is ours
        m_body->hide();
        m_body->deleteLater();
    } else {
        m_layout->addWidget(body, 1);
    }
    m_layout->setStretchFactor(body, 1);
    m_body = body;
}

} // namespace orvane
