#include "ui/pages/home/control_panel.h"

#include "core/spawn.h"
#include "ui/components/task_duration_ticker.h"
#include "ui/kit/chip.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/kit/tab_order.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/deferred_relook.h"
#include "ui/kit/divider.h"
#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/home/day_summary_view.h"
#include "ui/pages/home/home_data_state.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/kit/window_width_sizes.h"
#include "ui/pages/home/home_icons.h"
#include "ui/pages/home/home_layout.h"
#include "ui/pages/home/home_narrow_views.h"
#include "ui/pages/home/home_texts.h"
#include "ui/pages/home/home_tracks.h"
#include "ui/pages/home/task_action_card.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace orvane {
namespace {

QColor primaryText(bool dark)
{
    return withOpacity(themeColor(ColorRole::Ink, dark), dark ? 1.0 : 0.87);
}

// The completion question: answers true (Confirm) or false (Cancel).
QWidget* completionQuestion(const QString& title)
{
    auto* content = new QWidget;
    content->setObjectName(u"completeTaskDialog"_s);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    auto* heading = plainLabel(t(text::kCompleteTaskTitle), content);
    setTextStyle(*heading, TextStyle::Title);
    Overlay::nameByTitle(*heading);
    layout->addWidget(heading);
    auto* question = plainLabel(text::completeQuestion(title), content);
    question->setWordWrap(true);
    layout->addWidget(question);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(t(text::kCompleteCancel), content);
    cancel->setObjectName(u"completeCancel"_s);
    cancel->setProperty("buttonStyle", u"text"_s);
    auto* confirm = new QPushButton(t(text::kCompleteConfirm), content);
    confirm->setObjectName(u"completeConfirm"_s);
    confirm->setProperty("buttonStyle", u"filled"_s);
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, content, [content] { Overlay::containing(content)->finish(false); });
    QObject::connect(confirm, &QPushButton::clicked, content, [content] { Overlay::containing(content)->finish(true); });
    return content;
}

// Field by field, without building a map of each (this runs for every todo on every load).
bool sameTaskBesidesDuration(const Tasks& a, const Tasks& b)
{
    const auto fields = [](const Tasks& t) {
        return std::tie(t.id, t.userId, t.title, t.description, t.parentId, t.categoryId, t.taskType, t.status,
                        t.priority, t.startTime, t.lastResumeTime, t.endTime, t.dueDate, t.estimatedDurationSeconds,
                        t.color, t.icon, t.createdAt, t.updatedAt, t.completedAt, t.isArchived, t.isLocked, t.tags);
    };
    return fields(a) == fields(b);
}

// Whether a todo row shows the same: every column alike, and its time so far counting from the same point (a
// running task's time grows with each load, together with the load's instant).
bool sameTodoRow(const TodoRow& a, const TodoRow& b)
{
    if (a.busy != b.busy)
        return false;
    if (a.task == b.task && a.fetchedAt == b.fetchedAt)
        return true; // the same record of the same load
    const auto origin = [](const TodoRow& row) -> std::optional<qint64> {
        if (!row.task->actualDurationSeconds)
            return std::nullopt;
        if (row.task->status != QLatin1String("running"))
            return *row.task->actualDurationSeconds;
        return row.fetchedAt.toSecsSinceEpoch() - *row.task->actualDurationSeconds;
    };
    const std::optional<qint64> from = origin(a);
    const std::optional<qint64> to = origin(b);
    if (from.has_value() != to.has_value() || (from && std::abs(*from - *to) > 1))
        return false;
    return sameTaskBesidesDuration(*a.task, *b.task);
}

// The category chips' strip: one row of chips that scrolls sideways, its scroll bar below the chips rather than
// over them when the row is wider than the pane.
class CategoryChipScroll final : public QScrollArea {
public:
    explicit CategoryChipScroll(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(u"categoryChips"_s);
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    void fitHeight()
    {
        if (!widget())
            return;
        const QSize strip = widget()->sizeHint();
        // Until the layout has given the strip its width, it is taken to fit.
        const bool overflows = testAttribute(Qt::WA_Resized) && strip.width() > width();
        setFixedHeight(strip.height() + 4 + (overflows ? horizontalScrollBar()->sizeHint().height() : 0));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        fitHeight();
    }
};

struct ActionTexts {
    Bi done;
    Bi failed;
    SnackMessage::Kind kind;
};

ActionTexts actionTexts(ControlPanel::Action action)
{
    switch (action) {
    case ControlPanel::Action::Start:
        return {text::kStarted, text::kStartFailed, SnackMessage::Kind::Info};
    case ControlPanel::Action::Pause:
        return {text::kPaused, text::kPauseFailed, SnackMessage::Kind::Info};
    case ControlPanel::Action::Resume:
        return {text::kResumed, text::kResumeFailed, SnackMessage::Kind::Info};
    case ControlPanel::Action::Complete:
        break;
    }
    return {text::kCompleted, text::kCompleteFailed, SnackMessage::Kind::Success};
}

} // namespace

ControlPanel::ControlPanel(HomeDataState& state, const Clock& clock, WidgetFactory makeGoalStrip, QWidget* parent)
    : QWidget(parent), m_state(state), m_clock(clock), m_makeGoalStrip(std::move(makeGoalStrip)),
      m_layout(new QVBoxLayout(this)), m_top(new QVBoxLayout), m_summary(new home::DaySummaryView(this)),
      m_banner(buildRunningBanner()), m_chips(new CategoryChipScroll(this)), m_chipRow(nullptr),
      m_allChip(nullptr),
      m_todos([](const TodoRow& row) { return row.task->id.value_or(QString()); }, sameTodoRow, this),
      m_todoStack(new QStackedWidget(this)), m_emptyTodos(nullptr),
      m_todoList(new VirtualRowList(
          [this](int row, QWidget* parent) {
              QWidget* card = buildTodoCard(row);
              card->setParent(parent);
              return card;
          },
          m_todoStack))
{
    setObjectName(u"controlPanel"_s);
    followWindowWidth(*this, [this](const LayoutScale& scale) {
        const int margin = qRound(scale.scale(16));
        m_layout->setContentsMargins(margin, margin, margin, margin);
    });
    m_layout->setSpacing(12);
    m_top->setContentsMargins(0, 0, 0, 0);
    m_top->setSpacing(12);
    m_top->addWidget(m_summary);
    m_top->addWidget(m_banner);
    m_layout->addLayout(m_top);
    m_layout->addWidget(themeDivider(this));

    auto* strip = new QWidget(m_chips);
    m_chipRow = new QHBoxLayout(strip);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(8);
    m_allChip = new Chip(t(text::kAllCategories), strip);
    m_allChip->setCheckable(true);
    connect(m_allChip, &Chip::clicked, this, [this] { selectCategory(std::nullopt); });
    m_chipRow->addWidget(m_allChip);
    m_chipRow->addStretch(1);
    m_chips->setWidget(strip);
    m_layout->addWidget(m_chips);

    m_layout->addWidget(m_todoStack, 1);
    // Only the cards near the visible part are built, so thousands of open todos cost no more than a screenful.
    m_todoList->setObjectName(u"todoList"_s);
    m_todoList->setSpacing(6);
    // A changed todo's card is made anew where it stands (with the focus, when it held it).
    connect(&m_todos, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int row = from.row(); row <= to.row(); ++row)
            m_todoList->refresh(m_todos.keyAt(row));
        if (!m_applyingTodos)
            listTodos();
    });
    m_emptyTodos = buildEmptyTodos();
    m_todoStack->addWidget(m_todoList);
    m_todoStack->addWidget(m_emptyTodos);
    relabel();
    // The cards take the words and colours in force when made: after a switch, they are made again, once.
    new DeferredRelook(*this, [this] {
        m_todoHeight = 0;
        m_todos.refreshAll();
    });
}

void ControlPanel::setData(const HomeData& data)
{
    m_data = data;
    render();
}

void ControlPanel::selectCategory(std::optional<QString> categoryId)
{
    m_selectedCategory = std::move(categoryId);
    render();
}

void ControlPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        relabel();
}

void ControlPanel::relabel()
{
    m_allChip->setText(t(text::kAllCategories));
    m_allChip->setMinimumWidth(m_allChip->sizeHint().width() + 2); // room for rounding: the label is never cut
    m_bannerStop->setToolTip(plainTooltip(t(text::kStop)));
    m_bannerStop->setAccessibleName(t(text::kStop));
    m_noActiveTasks->setText(t(text::kNoActiveTasks));
    m_createTaskHint->setText(t(text::kCreateTaskHint));
    static_cast<CategoryChipScroll*>(m_chips)->fitHeight();
}

void ControlPanel::render()
{
    if (!m_data)
        return;
    m_summary->setSummary(m_data->summary);
    if (m_makeGoalStrip && !m_goalStrip) {
        m_goalStrip = m_makeGoalStrip(this); // made once: it watches its own providers
        m_top->insertWidget(1, m_goalStrip);
    }
    showRunning();
    fillCategoryChips();
    showTodos();
    m_todoStack->setCurrentWidget(m_todos.rowCount() > 0 ? static_cast<QWidget*>(m_todoList) : m_emptyTodos);
    // Tab goes down the panel as it reads: the goal strip, made at the first data, stands above the chips.
    chainTabStops({m_goalStrip, m_banner, m_chips, m_todoList, m_emptyTodos});
}

void ControlPanel::showTodos()
{
    const QList<SharedTask> todos = home::panelTodos(m_data->todoTasks, m_selectedCategory);
    QList<TodoRow> rows;
    rows.reserve(todos.size());
    for (const SharedTask& task : todos) {
        const bool busy = m_busyTask && task->id == m_busyTask;
        rows.append({task, m_data->fetchedAt, busy});
    }
    m_applyingTodos = true;
    m_todos.setRows(std::move(rows));
    m_applyingTodos = false;
    listTodos();
}

void ControlPanel::listTodos()
{
    QList<VirtualRowList::Row> rows;
    rows.reserve(m_todos.rowCount());
    const int height = m_todos.rowCount() > 0 ? todoHeight() : 0;
    for (int row = 0; row < m_todos.rowCount(); ++row)
        rows.append({m_todos.keyAt(row), height});
    m_todoList->setRows(std::move(rows));
}

int ControlPanel::todoHeight()
{
    if (m_todoHeight == 0) {
        std::unique_ptr<QWidget> probe(buildTodoCard(0));
        m_todoHeight = probe->sizeHint().height();
    }
    return m_todoHeight;
}

QFrame* ControlPanel::buildRunningBanner()
{
    QHBoxLayout* row = nullptr;
    QFrame* banner = home::runningTaskBox(u"runningBanner"_s, this, row);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_bannerTitle = new ElidedLabel(QString(), banner);
    m_bannerTitle->setObjectName(u"runningTitle"_s);
    QFont titleFont = m_bannerTitle->font();
    titleFont.setWeight(QFont::DemiBold);
    m_bannerTitle->setFont(titleFont);
    texts->addWidget(m_bannerTitle);
    m_bannerTicker = new TaskDurationTicker(m_clock, 0, false, QDateTime(), std::nullopt, banner);
    texts->addWidget(m_bannerTicker);
    row->addLayout(texts, 1);
    m_bannerStop = new QToolButton(banner);
    m_bannerStop->setObjectName(u"runningStop"_s);
    followTheme(*m_bannerStop, [stop = m_bannerStop] {
        stop->setIcon(homeIcon(HomeIcon::StopCircle, themeColor(ColorRole::Accent), 26));
    });
    m_bannerStop->setIconSize(QSize(26, 26));
    m_bannerStop->setAutoRaise(true);
    m_bannerStop->setCursor(Qt::PointingHandCursor);
    connect(m_bannerStop, &QToolButton::clicked, this, [this] {
        if (m_shownRunning)
            spawn(runAction(*m_shownRunning, Action::Pause), u"homePause"_s);
    });
    row->addWidget(m_bannerStop);
    banner->hide();
    return banner;
}

void ControlPanel::showRunning()
{
    const Tasks* running = home::runningTask(m_data->todoTasks);
    m_shownRunning = running ? std::optional(*running) : std::nullopt;
    m_banner->setVisible(running != nullptr);
    const std::optional<qint64> seconds = running ? running->actualDurationSeconds : std::nullopt;
    // Only a shown time counts on: a hidden one would wake the app every frame for nothing.
    m_bannerTicker->setVisible(seconds.has_value());
    m_bannerTicker->rebuild(seconds.value_or(0), seconds.has_value(), m_data->fetchedAt);
    if (running)
        m_bannerTitle->setText(running->title);
}

void ControlPanel::fillCategoryChips()
{
    // The chips take the categories' order right after All; those of categories no longer listed go.
    QHash<QString, Chip*> kept = std::exchange(m_categoryChips, {});
    for (qsizetype i = 0; i < m_data->categories.size(); ++i) {
        const Tasks& category = m_data->categories[i];
        const QString id = category.id.value_or(QString());
        Chip* chip = kept.take(id);
        if (!chip) {
            chip = new Chip(category.title, m_chips->widget());
            chip->setCheckable(true);
            chip->setProperty("categoryId", id);
            connect(chip, &Chip::clicked, this, [this, id] { selectCategory(id); });
        }
        chip->setText(category.title);
        chip->setMinimumWidth(chip->sizeHint().width() + 2);
        chip->setChecked(m_selectedCategory == id);
        m_chipRow->removeWidget(chip);
        m_chipRow->insertWidget(int(i) + 1, chip);
        m_categoryChips.insert(id, chip);
    }
    for (Chip* gone : std::as_const(kept)) {
        gone->hide();
        gone->setParent(nullptr); // it may be the sender of the click that led here
        gone->deleteLater();
    }
    m_allChip->setChecked(!m_selectedCategory);
    static_cast<CategoryChipScroll*>(m_chips)->fitHeight();
}

QWidget* ControlPanel::buildEmptyTodos()
{
    auto* empty = new QWidget(m_todoStack);
    empty->setObjectName(u"emptyTodos"_s);
    auto* column = new QVBoxLayout(empty);
    column->addStretch(1);
    auto* icon = new QLabel(empty);
    followTheme(*icon, [icon] {
        icon->setPixmap(renderIcon(IconName::CheckCircleOutlined, themeColor(ColorRole::Neutral500), 40, icon->devicePixelRatioF()));
    });
    column->addWidget(icon, 0, Qt::AlignHCenter);
    m_noActiveTasks = plainLabel(QString(), empty, {.style = TextStyle::Strong});
    column->addWidget(m_noActiveTasks, 0, Qt::AlignHCenter);
    m_createTaskHint = plainLabel(QString(), empty, {.style = TextStyle::Caption, .role = ColorRole::Neutral500});
    column->addWidget(m_createTaskHint, 0, Qt::AlignHCenter);
    column->addStretch(2);
    return empty;
}

QWidget* ControlPanel::buildTodoCard(int row)
{
    const TodoRow& todo = m_todos.rowAt(row);
    const Tasks task = *todo.task;
    auto act = [this, task](Action action) {
        return [this, task, action] { spawn(runAction(task, action), u"homeTaskAction"_s); };
    };
    return new TaskActionCard(m_clock, task, todo.fetchedAt, primaryText(AppStyle::isDark(*this)),
                              {act(Action::Start), act(Action::Pause), act(Action::Resume), act(Action::Complete)},
                              todo.busy);
}

QCoro::Task<bool> ControlPanel::confirmCompletion(BoundStore store, QString title)
{
    QWidget* question = completionQuestion(title);
    bindToData(*question, store);
    const QVariant answer = co_await Overlay::show(this, question);
    co_return answer.isValid() && answer.toBool();
}

QCoro::Task<> ControlPanel::runAction(Tasks task, Action action)
{
    if (m_busyTask || !task.id)
        co_return;
    QPointer<ControlPanel> self(this);
    const BoundStore asked(m_state.store(), u"task completion"_s);
    if (action == Action::Complete) {
        const bool confirmed = co_await confirmCompletion(asked, task.title);
        if (!self || !confirmed || m_busyTask)
            co_return;
    }
    m_busyTask = task.id;
    // No render here: the state shows the new status at once, before the store runs, and that publish renders
    // the busy row too (rendering both would sort and compare every todo twice).

    const ActionTexts texts = actionTexts(action);
    std::exception_ptr failure;
    try {
        switch (action) {
        case Action::Start:
            co_await m_state.startTask(*task.id);
            break;
        case Action::Pause:
            co_await m_state.pauseTask(*task.id);
            break;
        case Action::Resume:
            co_await m_state.resumeTask(*task.id);
            break;
        case Action::Complete:
            co_await m_state.completeTask(asked, *task.id);
            break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        SnackBar::error(this, t(texts.failed), failure);
    else
        SnackBar::show(this, {t(texts.done) + task.title, texts.kind, 2000});
    m_busyTask.reset();
    render();
}

} // namespace orvane
