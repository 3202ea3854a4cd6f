#include "ui/pages/tasks/mobile_task_list.h"

#include "ui/kit/elided_label.h"
#include "ui/pages/tasks/task_page_actions.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/pages/tasks/task_widgets.h"

#include <QEasingCurve>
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
        button->setIcon(QIcon(taskui::renderIconPixmap(action.icon, Qt::white, 22)));
        button->setIconSize(QSize(22, 22));
        button->setAccessibleName(action.name);
        button->setToolTip(action.name.toHtmlEscaped());
        button->setFixedWidth(kActionWidth);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setStyleSheet(u"QToolButton { border: none; background-color: %1; }"_s.arg(taskui::rgba(action.color)));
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

MobileTaskList::MobileTaskList(TaskPageState& state, TaskPageActions& actions, QString& draft, QWidget* parent)
    : QWidget(parent), m_state(state), m_actions(actions), m_draft(draft), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    renderQuickAdd();
    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(u"background-color: %1; border: none;"_s.arg(taskui::rgba(taskui::colors(*this).divider)));
    m_layout->addWidget(divider);
    renderList();
    connect(&m_state.filter(), &TaskFilter::changed, this, &MobileTaskList::renderQuickAdd);
    connect(&m_state.taskList(), &ProviderBase::changed, this, &MobileTaskList::renderList);
    connect(&m_state.categories(), &ProviderBase::changed, this, &MobileTaskList::renderList);
}

void MobileTaskList::renderQuickAdd()
{
    const std::optional<QString> category = m_state.filter().state().selectedCategoryId;
    if (m_quickAdd && category == m_quickAddCategory)
        return;
    m_quickAddCategory = category;
    auto* row = new taskui::QuickAddRow(m_state, taskui::QuickAddRow::Look::Narrow, m_draft, this);
    if (m_quickAdd) {
        delete m_layout->replaceWidget(m_quickAdd, row); // the replaced item is ours
        m_quickAdd->deleteLater();
    } else {
        m_layout->insertWidget(0, row);
    }
    m_quickAdd = row;
}

QList<SwipeRevealRow*> MobileTaskList::rows() const
{
    return m_body ? m_body->findChildren<SwipeRevealRow*>() : QList<SwipeRevealRow*>{};
}

SwipeRevealRow* MobileTaskList::card(const TaskSummary& summary, QWidget* parent)
{
    const ThemeColors& c = taskui::colors(*this);
    const Tasks task = summary.task;
    const bool completed = summary.isCompleted();
    auto* front = new QFrame;
    front->setObjectName(u"mobileTaskCard"_s);
    front->setStyleSheet(u"#mobileTaskCard { background-color: %1; border: 1px solid %2; border-radius: 8px; }"_s.arg(
        taskui::rgba(c.cardFill), taskui::rgba(c.cardBorder)));
    front->setAccessibleName(task.title);
    front->setMinimumHeight(56);
    auto* layout = new QHBoxLayout(front);
    layout->setContentsMargins(14, 8, 8, 8);
    layout->setSpacing(12);
    const QColor color = taskui::statusColor(task.status);
    layout->addWidget(new taskui::Dot(color, 12, front));
    auto* title = new ElidedLabel(task.title, front);
    title->setWholeTextTooltip(true);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont f = title->font();
    f.setPixelSize(15);
    f.setWeight(summary.isRunning() ? QFont::DemiBold : QFont::Normal);
    f.setStrikeOut(completed);
    title->setFont(f);
    if (completed)
        title->setColor(taskui::withAlpha(c.onSurfaceVariant, 0.7));
    layout->addWidget(title, 1);
    QFont mono(u"monospace"_s);
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(13);
    layout->addWidget(taskui::durationTicker(m_state.clock(), summary, mono,
                                             summary.isRunning() ? color : c.onSurfaceVariant, front));
    if (!completed) {
        const bool running = summary.isRunning();
        QToolButton* button = running ? taskui::iconButton(IconName::StopCircle, c.error, 28, t(tasktext::kStop), front)
                                      : taskui::iconButton(IconName::PlayCircle, c.primary, 28, t(tasktext::kStart), front);
        button->setFixedSize(40, 40);
        TaskPageActions* actions = &m_actions;
        connect(button, &QToolButton::clicked, this, [actions, task, running] {
            running ? actions->stopTask(task) : actions->startTask(task);
        });
        layout->addWidget(button);
    }

    TaskPageActions* actions = &m_actions;
    QList<SwipeAction> swipe;
    if (!completed)
        swipe.append({IconName::CheckCircleOutlined, taskui::statusColor(u"completed"_s), t(tasktext::kComplete),
                      [actions, task] { actions->setCompleted(task, true); }});
    swipe.append({IconName::Edit, QColor::fromRgb(0x3B82F6), t(tasktext::kEdit), [actions, task] { actions->editTask(task); }});
    swipe.append({IconName::Delete, c.error, t(tasktext::kDelete), [actions, task] { actions->deleteTask(task); }});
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

void MobileTaskList::renderList()
{
    const ThemeColors& c = taskui::colors(*this);
    const auto& list = m_state.taskList().state();
    if (list.isLoading() && list.hasValue())
        return;
    QWidget* body = nullptr;
    if (list.isLoading()) {
        body = taskui::busyIndicator(this);
    } else if (list.hasError()) {
        body = taskui::centredMessage(t(tasktext::kLoadFailed), c.onSurfaceVariant, this);
    } else {
        QList<TaskSummary> open;
        QList<TaskSummary> completed;
        for (const TaskSummary& summary : *list.value())
            (summary.isCompleted() ? completed : open).append(summary);
        if (open.isEmpty() && completed.isEmpty()) {
            body = new taskui::EmptyStateView(m_state, this);
        } else {
            auto* scroll = new QScrollArea(this);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto* content = new QWidget(scroll);
            auto* layout = new QVBoxLayout(content);
            layout->setContentsMargins(12, 12, 12, 12);
            layout->setSpacing(8);
            for (const TaskSummary& summary : open)
                layout->addWidget(card(summary, content));
            if (!completed.isEmpty()) {
                auto* doneCards = new QWidget(content);
                auto* doneLayout = new QVBoxLayout(doneCards);
                doneLayout->setContentsMargins(0, 0, 0, 0);
                doneLayout->setSpacing(0);
                for (const TaskSummary& summary : completed)
                    doneLayout->addWidget(card(summary, doneCards));
                auto* section = new taskui::CollapsibleSection(tasktext::completedSection(static_cast<int>(completed.size())),
                                                               doneCards, content);
                QFont f = section->header()->font();
                f.setPixelSize(14);
                section->header()->setFont(f);
                section->setExpanded(m_completedExpanded);
                connect(section->header(), &QToolButton::toggled, this, [this](bool on) { m_completedExpanded = on; });
                layout->addWidget(section);
            }
            layout->addStretch(1);
            scroll->setWidget(content);
            body = scroll;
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
