#include "ui/pages/tasks/mobile_task_list.h"

#include "ui/components/task_duration_ticker.h"
#include "ui/kit/color_dot.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/kit/row_control_name.h"
#include "ui/pages/tasks/task_page_actions.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/pages/tasks/task_list_body.h"
#include "ui/pages/tasks/task_rows_model.h"
#include "ui/pages/tasks/task_widgets.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"
#include "ui/kit/divider.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

SwipeRevealRow::SwipeRevealRow(QWidget* front, QList<SwipeAction> actions, QWidget* parent)
    : QWidget(parent), m_front(front), m_actions(std::move(actions)), m_behind(new QWidget(this)),
      m_animation(new QVariantAnimation(this)), m_longPress(new QTimer(this))
{
    auto* layout = new QHBoxLayout(m_behind);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const SwipeAction& action : m_actions) {
        auto* button = new QToolButton(m_behind);
        button->setIcon(QIcon(renderIconPixmap(action.icon, themeColor(ColorRole::OnAccent), 22)));
        button->setIconSize(QSize(22, 22));
        button->setAccessibleName(nameForRow(action.name, front->accessibleName()));
        button->setToolTip(plainTooltip(action.name));
        button->setFixedWidth(kActionWidth);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setObjectName(u"swipeAction"_s);
        setFill(*button, action.color);
        const std::function<void()> run = action.run;
        connect(button, &QToolButton::clicked, this, [this, run] {
            close();
            run();
        });
        layout->addWidget(button);
        m_buttons.append(button);
    }
    m_front->setParent(this);
    m_front->installEventFilter(this);
    m_front->raise();
    m_animation->setDuration(200);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setValue(v.toDouble()); });
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(500);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        m_last.reset();
        emit longPressed();
    });
}

QSize SwipeRevealRow::sizeHint() const
{
    return m_front->sizeHint();
}

QSize SwipeRevealRow::minimumSizeHint() const
{
    return {0, m_front->sizeHint().height()};
}

void SwipeRevealRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void SwipeRevealRow::place()
{
    const int width = actionWidth();
    m_behind->setVisible(m_value > 0); // nothing peeks out behind the rounded corners of a closed row
    m_behind->setGeometry(this->width() - width, 0, width, height());
    const double shift = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_value) * width;
    m_front->setGeometry(-static_cast<int>(std::round(shift)), 0, this->width(), height());
}

void SwipeRevealRow::setValue(double value)
{
    m_value = std::clamp(value, 0.0, 1.0);
    place();
}

void SwipeRevealRow::dragUpdate(double dx)
{
    if (dx == 0 || actionWidth() == 0)
        return;
    m_animation->stop();
    setValue(m_value - dx / actionWidth());
}

void SwipeRevealRow::dragEnd()
{
    if (m_value > 0.5)
        open();
    else
        close();
}

void SwipeRevealRow::animateTo(double target)
{
    m_animation->stop();
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    m_animation->start();
}

void SwipeRevealRow::open()
{
    animateTo(1.0);
}

void SwipeRevealRow::close()
{
    animateTo(0.0);
}

bool SwipeRevealRow::eventFilter(QObject* watched, QEvent* event)
{
    // The front's own presses (not those of its buttons) drive the gesture.
    if (watched == m_front) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            mousePressEvent(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove:
            mouseMoveEvent(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            mouseReleaseEvent(static_cast<QMouseEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SwipeRevealRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_last = event->globalPosition();
    m_dragging = false;
    m_longPress->start();
}

void SwipeRevealRow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_last)
        return;
    const QPointF delta = event->globalPosition() - *m_last;
    if (!m_dragging && std::abs(delta.x()) < 4)
        return;
    m_longPress->stop();
    m_dragging = true;
    m_last = event->globalPosition();
    dragUpdate(delta.x());
}

void SwipeRevealRow::mouseReleaseEvent(QMouseEvent*)
{
    m_longPress->stop();
    if (m_dragging)
        dragEnd();
    m_dragging = false;
    m_last.reset();
}

namespace {

const QString kCompletedHeader = QStringLiteral("#completed");

QString openKey(const QString& id)
{
    return u"o:"_s + id;
}

QString completedKey(const QString& id)
{
    return u"c:"_s + id;
}

} // namespace

MobileTaskList::MobileTaskList(TaskPageState& state, TaskPageActions& actions, QString& draft, QWidget* parent)
    : QWidget(parent), m_state(state), m_actions(actions), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_body = std::make_unique<TaskListBody>(m_state, m_actions, taskui::QuickAddRow::Look::Narrow, draft, *m_layout,
                                            *this);
    m_layout->addWidget(themeDivider(this));
    m_list = new VirtualRowList([this](int index, QWidget* parent) { return makeRow(index, parent); }, this);
    m_list->setMargins({12, 12, 12, 12});
    m_list->setSpacing(8);
    followRows(
        open(), m_list, [this] { relist(); }, [this](const QString& id) { m_list->refresh(openKey(id)); });
    followRows(
        completed(), m_list, [this] { relist(); }, [this](const QString& id) { m_list->refresh(completedKey(id)); });
    m_body->setLists(m_list);
}

MobileTaskList::~MobileTaskList()
{
    delete m_list; // it follows the models
    m_list = nullptr;
}

taskui::QuickAddRow* MobileTaskList::quickAddRow() const
{
    return m_body->quickAddRow();
}

TaskRowsModel& MobileTaskList::open() const
{
    return m_body->open();
}

TaskRowsModel& MobileTaskList::completed() const
{
    return m_body->completed();
}

QList<SwipeRevealRow*> MobileTaskList::rows() const
{
    QList<SwipeRevealRow*> rows;
    for (QWidget* widget : m_list->rowWidgets())
        if (auto* row = qobject_cast<SwipeRevealRow*>(widget))
            rows.append(row);
    return rows;
}

// The open cards, then (when there are completed tasks) the section's header and, while it is open, their cards.
void MobileTaskList::relist()
{
    QList<VirtualRowList::Row> rows;
    const int card = open().rowCount() + completed().rowCount() > 0 ? cardHeight() : 0;
    for (const SharedSummary& summary : open().rows())
        rows.append({openKey(summary->task.id.value_or(QString())), card});
    if (completed().rowCount() > 0) {
        rows.append({kCompletedHeader, headerHeight()});
        if (m_completedExpanded)
            for (const SharedSummary& summary : completed().rows())
                rows.append({completedKey(summary->task.id.value_or(QString())), card, 0});
    }
    m_list->setRows(std::move(rows));
    if (QWidget* header = m_list->widgetFor(kCompletedHeader))
        static_cast<taskui::CollapsibleSection*>(header)->setTitle(
            tasktext::completedSection(static_cast<int>(completed().rowCount())));
}

QWidget* MobileTaskList::makeRow(int index, QWidget* parent)
{
    const int openCount = open().rowCount();
    if (index < openCount)
        return card(open().summary(index), parent);
    if (index > openCount)
        return card(completed().summary(index - openCount - 1), parent);
    auto* section = new taskui::CollapsibleSection(tasktext::completedSection(static_cast<int>(completed().rowCount())),
                                                   new QWidget, parent);
    section->setExpanded(m_completedExpanded);
    connect(section->header(), &QToolButton::toggled, this, [this](bool on) {
        if (on == m_completedExpanded)
            return;
        m_completedExpanded = on;
        relist();
    });
    return section;
}

int MobileTaskList::cardHeight()
{
    if (m_cardHeight == 0) {
        const TaskSummary& sample = open().rowCount() > 0 ? open().summary(0) : completed().summary(0);
        std::unique_ptr<QWidget> probe(card(sample, nullptr));
        m_cardHeight = probe->sizeHint().height();
    }
    return m_cardHeight;
}

int MobileTaskList::headerHeight()
{
    if (m_headerHeight == 0) {
        taskui::CollapsibleSection probe(tasktext::completedSection(1), new QWidget);
        m_headerHeight = probe.sizeHint().height();
    }
    return m_headerHeight;
}

SwipeRevealRow* MobileTaskList::card(const TaskSummary& summary, QWidget* parent)
{
    const Tasks task = summary.task;
    const bool completed = summary.isCompleted();
    auto* front = new QFrame;
    front->setObjectName(u"mobileTaskCard"_s);
    front->setAccessibleName(task.title);
    front->setMinimumHeight(56);
    auto* layout = new QHBoxLayout(front);
    layout->setContentsMargins(14, 8, 8, 8);
    layout->setSpacing(12);
    const ColorRole status = taskui::statusRole(task.status);
    layout->addWidget(new ColorDot(status, 12, front));
    auto* title = new ElidedLabel(task.title, front);
    title->setWholeTextTooltip(true);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextStyle(*title, summary.isRunning() ? TextStyle::Strong : TextStyle::Body);
    QFont f = title->font();
    f.setStrikeOut(completed);
    title->setFont(f);
    if (completed)
        followTheme(*title, [title] { title->setColor(withOpacity(themeColor(ColorRole::TextMuted), 0.7)); });
    layout->addWidget(title, 1);
    QFont mono(u"monospace"_s);
    mono.setStyleHint(QFont::Monospace);
    mono = textStyleFont(mono, TextStyle::Label);
    layout->addWidget(taskui::durationTicker(m_state.clock(), summary, mono,
                                             summary.isRunning() ? status : ColorRole::TextMuted, front));
    if (!completed) {
        const bool running = summary.isRunning();
        auto* button = new IconButton(running ? IconName::StopCircle : IconName::PlayCircle, 28,
                                      t(running ? tasktext::kStop : tasktext::kStart), front);
        button->setIconRole(running ? ColorRole::Error : ColorRole::Accent);
        button->setButtonSize(40);
        button->setRowItem(task.title);
        TaskPageActions* actions = &m_actions;
        connect(button, &QToolButton::clicked, this, [actions, task, running] {
            running ? actions->stopTask(task) : actions->startTask(task);
        });
        layout->addWidget(button);
    }

    TaskPageActions* actions = &m_actions;
    QList<SwipeAction> swipe;
    if (!completed)
        swipe.append({IconName::CheckCircleOutlined, taskui::statusRole(u"completed"_s), t(tasktext::kComplete),
                      [actions, task] { actions->setCompleted(task, true); }});
    swipe.append({IconName::Edit, ColorRole::Info, t(tasktext::kEdit), [actions, task] { actions->editTask(task); }});
    swipe.append({IconName::Delete, ColorRole::Error, t(tasktext::kDelete), [actions, task] { actions->deleteTask(task); }});
    auto* row = new SwipeRevealRow(front, swipe, parent);
    row->setObjectName(u"swipe_"_s + task.id.value_or(QString()));
    connect(row, &SwipeRevealRow::longPressed, this, [actions, task] { actions->taskOptions(task); });
    if (completed) {
        auto* dim = new QGraphicsOpacityEffect(row);
        dim->setOpacity(0.5);
        row->setGraphicsEffect(dim);
    }
    return row;
}

void MobileTaskList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The cards are made anew in the new language where they stand: the list keeps its place and the focus.
    m_cardHeight = 0;
    m_headerHeight = 0;
    m_list->refreshAll();
    relist();
    if (!m_body->showsLists())
        m_body->render();
}

} // namespace orvane
