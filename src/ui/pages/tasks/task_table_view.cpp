#include "ui/pages/tasks/task_table_view.h"

#include "ui/components/task_duration_ticker.h"
#include "ui/kit/context_menu_access.h"
#include "ui/kit/color_dot.h"
#include "ui/kit/elided_label.h"
#include "ui/pages/tasks/task_page_actions.h"
#include "ui/pages/tasks/task_list_body.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_rows_model.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/pages/tasks/task_widgets.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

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

QString lastActiveText(const TaskSummary& summary)
{
    return summary.lastSessionEnd ? summary.lastSessionEnd->toString(u"MM-dd HH:mm"_s) : u"-"_s;
}

QWidget* headerRow(QWidget* parent)
{
    auto* header = new QWidget(parent);
    header->setObjectName(u"taskTableHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(32, 10, 16, 10);
    layout->setSpacing(0);
    const auto title = [&](const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), header);
        QFont f = textStyleFont(label->font(), TextStyle::Small);
        f.setWeight(QFont::DemiBold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        label->setFont(f);
        label->setObjectName(u"taskTableColumn"_s);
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
    const Tasks& task = m_summary.task;
    const bool completed = m_summary.isCompleted();
    setMouseTracking(true);
    setMinimumHeight(48);
    offerMenuEntries(); // Edit and Delete without a mouse
    setAccessibleName(task.title);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->setSpacing(0);

    layout->addWidget(new ColorDot(taskui::statusRole(task.status), 8, this));
    layout->addSpacing(8);

    auto* taskCell = new QWidget(this);
    taskCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* taskLayout = new QHBoxLayout(taskCell);
    taskLayout->setContentsMargins(0, 0, 8, 0);
    taskLayout->setSpacing(6);
    m_check = new taskui::CompletionBox(task, m_actions, taskCell);
    taskLayout->addWidget(m_check);
    if (task.isLocked) {
        auto* lock = new QLabel(taskCell);
        followTheme(*lock, [lock] { lock->setPixmap(renderIconPixmap(IconName::Lock, themeColor(ColorRole::Warning), 14)); });
        taskLayout->addWidget(lock);
    }
    m_title = new ElidedLabel(task.title, taskCell);
    m_title->setWholeTextTooltip(true);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (completed) {
        QFont f = m_title->font();
        f.setStrikeOut(true);
        m_title->setFont(f);
        followTheme(*m_title, [title = m_title] { title->setColor(withOpacity(themeColor(ColorRole::TextMuted), 0.7)); });
    }
    taskLayout->addWidget(m_title, 1);
    layout->addWidget(taskCell, kTaskFlex);

    layout->addWidget(cell(this, taskui::statusChip(task.status, this)), kOtherFlex);

    m_lastActive = new QLabel(lastActiveText(m_summary), this);
    setTone(*m_lastActive, ColorRole::TextMuted);
    layout->addWidget(cell(this, m_lastActive), kOtherFlex);

    QFont mono(u"monospace"_s);
    mono.setStyleHint(QFont::Monospace);
    mono = textStyleFont(mono, TextStyle::Label);
    mono.setBold(true);
    m_ticker = taskui::durationTicker(state.clock(), m_summary, mono,
                                      m_summary.isRunning() ? ColorRole::Accent : ColorRole::TextPrimary, this);
    layout->addWidget(cell(this, m_ticker), kOtherFlex);

    auto* action = new QWidget(this);
    action->setFixedWidth(48);
    auto* actionLayout = new QHBoxLayout(action);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    if (!completed) {
        const bool running = m_summary.isRunning();
        auto* button = new taskui::StartStopButton(running, 22, task.title, action);
        m_start = button;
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

bool TaskTableRow::showTask(const TaskSummary& summary, int position)
{
    const Tasks& task = summary.task;
    if (task.status != m_summary.task.status || task.isLocked != m_summary.task.isLocked)
        return false; // another dot, chip, lock mark, button or look
    m_summary = summary;
    setAccessibleName(task.title);
    if (m_start)
        m_start->setRowItem(task.title);
    m_check->setTask(task);
    m_title->setText(task.title);
    m_lastActive->setText(lastActiveText(summary));
    m_ticker->rebuild(summary.rangeDuration, summary.isRunning(), summary.fetchedAt, m_ticker->font());
    setPosition(position);
    return true;
}

void TaskTableRow::setPosition(int position)
{
    if (position == m_position)
        return;
    m_position = position;
    update();
}

void TaskTableRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_hovered || hasFocus())
        painter.fillRect(rect(), withOpacity(themeColor(ColorRole::TextMuted), 0.12));
    else if (m_position % 2 == 0)
        painter.fillRect(rect(), withOpacity(themeColor(ColorRole::TextMuted), 0.05));
}

void TaskTableRow::contextMenuEvent(QContextMenuEvent* event)
{
    openMenu(event->globalPos());
}

QList<AccessibleAction> TaskTableRow::menuEntries()
{
    // The dialog opens once the menu has gone, on the window, since a reload may replace the row meanwhile.
    const auto later = [this](std::function<void(const Tasks&)> TaskPageActions::*job) {
        return [this, job] {
            QTimer::singleShot(0, window(), [actions = &m_actions, task = m_summary.task, job] { (actions->*job)(task); });
        };
    };
    return {{t(tasktext::kEdit), later(&TaskPageActions::editTask)},
            {t(tasktext::kDelete), later(&TaskPageActions::deleteTask)}};
}

void TaskTableRow::offerMenuEntries()
{
    offerContextMenu(*this, menuEntries());
}

QMenu* TaskTableRow::openMenu(const QPoint& globalPos)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(m_summary.task.title);
    const QList<AccessibleAction> entries = menuEntries();
    const QIcon icons[] = {QIcon(renderIconPixmap(IconName::Edit, themeColor(ColorRole::TextPrimary), 18)),
                           QIcon(renderIconPixmap(IconName::Delete, themeColor(ColorRole::Error), 18))};
    for (qsizetype i = 0; i < entries.size(); ++i)
        connect(menu->addAction(icons[i], entries[i].name), &QAction::triggered, menu, entries[i].run);
    menu->popup(globalPos);
    return menu;
}

void TaskTableRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        offerMenuEntries();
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
    : QWidget(parent), m_state(state), m_actions(actions), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_header = headerRow(this);
    m_layout->addWidget(m_header);
    m_body = std::make_unique<TaskListBody>(m_state, m_actions, taskui::QuickAddRow::Look::Wide, draft, *m_layout,
                                            *this);
    connect(m_body.get(), &TaskListBody::rendered, this, &TaskTableView::showCompletedSection);
    buildLists();
    m_body->setLists(m_lists);
}

TaskTableView::~TaskTableView()
{
    delete m_lists; // its lists follow the models
    m_lists = nullptr;
}

taskui::QuickAddRow* TaskTableView::quickAddRow() const
{
    return m_body->quickAddRow();
}

QList<TaskTableRow*> TaskTableView::rows() const
{
    QList<TaskTableRow*> rows;
    for (VirtualRowList* list : {m_openList, m_completedList})
        for (QWidget* widget : list->rowWidgets())
            rows.append(static_cast<TaskTableRow*>(widget));
    return rows;
}

int TaskTableView::rowHeight()
{
    // Every row is as tall as the first one made for the theme and language in use, and never below its minimum
    // (else the rows are placed closer than they are tall and each covers the foot of the one above).
    if (m_rowHeight == 0) {
        const TaskRowsModel& open = m_body->open();
        const TaskSummary& sample = open.rowCount() > 0 ? open.summary(0) : m_body->completed().summary(0);
        TaskTableRow probe(sample, 0, m_state, m_actions);
        m_rowHeight = probe.sizeHint().expandedTo(probe.minimumSize()).height();
    }
    return m_rowHeight;
}

void TaskTableView::buildLists()
{
    m_lists = new QWidget(this);
    auto* layout = new QVBoxLayout(m_lists);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto listOf = [this](TaskRowsModel& model) {
        auto* list = new VirtualRowList(
            [this, &model](int index, QWidget* parent) -> QWidget* {
                return new TaskTableRow(model.summary(index), index, m_state, m_actions, parent);
            },
            m_lists);
        list->setPlacedHook([](QWidget* row, int index) { static_cast<TaskTableRow*>(row)->setPosition(index); });
        list->setReuseHook([&model](QWidget* row, int index) {
            return static_cast<TaskTableRow*>(row)->showTask(model.summary(index), index);
        });
        showRows(model, *list, [this] { return rowHeight(); });
        return list;
    };
    m_openList = listOf(m_body->open());
    layout->addWidget(m_openList, 1);
    m_completedList = listOf(m_body->completed());
    m_completedSection = new taskui::CollapsibleSection({}, m_completedList, m_lists);
    m_completedSection->setObjectName(u"completedSection"_s);
    layout->addWidget(m_completedSection);
}

void TaskTableView::showCompletedSection()
{
    if (!m_body->showsLists())
        return;
    const int done = m_body->completed().rowCount();
    m_completedSection->setVisible(done > 0);
    m_completedSection->setTitle(tasktext::completedTasks(done));
    // The lists are stops of the keyboard (the keys scroll them): screen readers name them as their rows' headings.
    m_openList->setAccessibleName(t(tasktext::kTasks));
    m_completedList->setAccessibleName(tasktext::completedTasks(done));
    m_completedList->setFixedHeight(std::max(120, static_cast<int>(window()->height() * 0.3)));
}

void TaskTableView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The rows follow the theme and relabel themselves; a language may change the height of the rows' text.
    if (!m_body || event->type() != QEvent::LanguageChange)
        return;
    const int height = m_rowHeight;
    m_rowHeight = 0;
    if (m_body->showsLists() && height != rowHeight()) {
        for (VirtualRowList* list : {m_openList, m_completedList})
            restyleRows(*list, [this] { return rowHeight(); });
    }
    m_body->render();
}

} // namespace orvane
