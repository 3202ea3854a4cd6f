#include "ui/pages/tasks/task_kanban_view.h"

#include "ui/components/ticker_time.h"
#include "ui/kit/announced_message.h"
#include "ui/kit/busy_bar.h"
#include "ui/kit/centred_message.h"
#include "ui/kit/pill.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/kit/tab_order.h"
#include "ui/pages/tasks/column_category.h"
#include "core/spawn.h"
#include "ui/pages/tasks/task_page_actions.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/pages/tasks/task_widgets.h"
#include "ui/pages/tasks/task_rows_model.h"
#include "ui/pages/tasks/task_writes.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

std::optional<QString> taskIdOf(const QMimeData* data)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kTaskMimeType)))
        return std::nullopt;
    return QString::fromUtf8(data->data(QString::fromLatin1(kTaskMimeType)));
}

constexpr int kChevronWidth = 22;

// A borderless combo box that still shows it opens: a chevron on its right edge.
class ChevronComboBox final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QComboBox::paintEvent(event);
        constexpr int size = 18;
        QPainter painter(this);
        painter.drawPixmap(width() - kChevronWidth + (kChevronWidth - size) / 2, (height() - size) / 2, size, size,
                           renderIconPixmap(IconName::ExpandMore, themeColor(ColorRole::TextMuted), size));
    }
};

} // namespace

namespace {

constexpr QMargins kCardMargins{8, 6, 8, 6};
constexpr int kCardSpacing = 6;    // between the parts of a line
constexpr int kCardLineGap = 4;    // between the two lines
constexpr int kLockSize = 12;
constexpr int kDotSize = 5;

} // namespace

DraggableTaskCard::DraggableTaskCard(const TaskSummary& summary, TaskPageState& state, TaskPageActions& actions,
                                     QWidget* parent)
    : QFrame(parent), m_summary(summary), m_time(state.clock(), [this] {
          setAccessibleDescription(timeText());
          update(m_timeRect);
      })
{
    const Tasks& task = m_summary.task;
    setObjectName(u"kanbanCard"_s);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(task.title);
    m_box = new taskui::CompletionBox(task, actions, this);
    const bool running = m_summary.isRunning();
    auto* button = new taskui::StartStopButton(running, 18, task.title, this);
    connect(button, &QToolButton::clicked, this, [this, &actions, running] {
        running ? actions.stopTask(m_summary.task) : actions.startTask(m_summary.task);
    });
    m_button = button;
    m_time.set(m_summary.rangeDuration, running, m_summary.fetchedAt);
    setAccessibleDescription(timeText());
}

QString DraggableTaskCard::timeText() const
{
    return TickerTime::format(m_time.value());
}

void DraggableTaskCard::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    m_time.setOnScreen(true);
}

void DraggableTaskCard::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    m_time.setOnScreen(false);
}

QFont DraggableTaskCard::titleFont() const
{
    return textStyleFont(font(), TextStyle::Label);
}

QFont DraggableTaskCard::timeFont()
{
    QFont mono(u"monospace"_s);
    mono.setStyleHint(QFont::Monospace);
    mono = textStyleFont(mono, TextStyle::Small);
    mono.setBold(true);
    return mono;
}

int DraggableTaskCard::firstLineHeight() const
{
    return std::max(m_box->sizeHint().height(), QFontMetrics(titleFont()).height());
}

QSize DraggableTaskCard::sizeHint() const
{
    const int second = std::max(QFontMetrics(timeFont()).height(), m_button->sizeHint().height());
    const int width = m_box->sizeHint().width() + kCardSpacing + QFontMetrics(titleFont()).averageCharWidth() * 12
        + kCardSpacing + kDotSize;
    return {width + kCardMargins.left() + kCardMargins.right(),
            firstLineHeight() + kCardLineGap + second + kCardMargins.top() + kCardMargins.bottom()};
}

void DraggableTaskCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect inner = rect().marginsRemoved(kCardMargins);
    const QRect first(inner.left(), inner.top(), inner.width(), firstLineHeight());
    const QSize box = m_box->sizeHint();
    m_box->setGeometry(QRect(QPoint(first.left(), first.top() + (first.height() - box.height()) / 2), box));
    int x = first.left() + box.width() + kCardSpacing;
    m_lock = {};
    if (m_summary.task.isLocked) {
        m_lock = QRect(x, first.center().y() - kLockSize / 2, kLockSize, kLockSize);
        x += kLockSize + kCardSpacing;
    }
    m_dot = QRect(first.right() - kDotSize + 1, first.center().y() - kDotSize / 2, kDotSize, kDotSize);
    m_title = QRect(x, first.top(), std::max(0, m_dot.left() - kCardSpacing - x), first.height());

    const QRect second(inner.left(), first.bottom() + 1 + kCardLineGap, inner.width(),
                       inner.bottom() - first.bottom() - kCardLineGap);
    const QSize button = m_button->sizeHint();
    m_button->setGeometry(QRect(QPoint(second.right() + 1 - button.width(),
                                       second.top() + (second.height() - button.height()) / 2),
                                button));
    m_timeRect = QRect(second.left(), second.top(), std::max(0, second.width() - button.width() - kCardSpacing),
                   second.height());
}

void DraggableTaskCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(themeColor(ColorRole::Divider), 1));
    painter.setBrush(themeColor(ColorRole::Card));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    if (!m_lock.isNull())
        painter.drawPixmap(m_lock, renderIconPixmap(IconName::Lock, themeColor(ColorRole::Warning), kLockSize));
    painter.setFont(titleFont());
    painter.setPen(palette().color(QPalette::WindowText));
    QString title = m_summary.task.title.left(1000);
    title.replace(u'\n', u' ');
    painter.drawText(m_title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(title, Qt::ElideRight, m_title.width()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(taskui::statusRole(m_summary.task.status)));
    painter.drawEllipse(m_dot);
    painter.setFont(timeFont());
    painter.setPen(themeColor(m_summary.isRunning() ? ColorRole::Accent : ColorRole::TextMuted));
    painter.drawText(m_timeRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, timeText());
}

bool DraggableTaskCard::event(QEvent* event)
{
    // The whole title over the title, as a label that ends in an ellipsis shows it.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (m_title.contains(help->pos()))
            QToolTip::showText(help->globalPos(), plainTooltip(m_summary.task.title.left(1000)),
                               this);
        else
            QToolTip::hideText();
        return true;
    }
    return QFrame::event(event);
}

void DraggableTaskCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressAt = event->position().toPoint();
    }
    QFrame::mousePressEvent(event);
}

void DraggableTaskCard::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressed = false;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kTaskMimeType), m_summary.task.id.value_or(QString()).toUtf8());
    // A raised copy 280 pixels wide at 80 % opacity follows the pointer, held where it was grabbed.
    const QPixmap shot = grab();
    const double scale = 280.0 / std::max(1, shot.width());
    QPixmap image(QSize(280, static_cast<int>(shot.height() * scale)) * shot.devicePixelRatio());
    image.setDevicePixelRatio(shot.devicePixelRatio());
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setOpacity(0.8);
        painter.drawPixmap(QRect(0, 0, 280, static_cast<int>(shot.height() * scale)), shot);
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(static_cast<int>(m_pressAt.x() * scale), static_cast<int>(m_pressAt.y() * scale)));
    auto* faded = new QGraphicsOpacityEffect(this);
    faded->setOpacity(0.3);
    setGraphicsEffect(faded);
    QPointer<DraggableTaskCard> self(this);
    drag->exec(Qt::MoveAction);
    if (self)
        setGraphicsEffect(nullptr);
}

CategorySelectorDropdown::CategorySelectorDropdown(TaskPageState& state, std::optional<QString> selected, QWidget* parent)
    : QWidget(parent), m_state(state), m_selected(std::move(selected))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_state.categories(), &ProviderBase::changed, this, &CategorySelectorDropdown::render);
    connect(&m_state.counts(), &ProviderBase::changed, this, &CategorySelectorDropdown::render);
    render();
}

void CategorySelectorDropdown::render()
{
    const auto& categories = m_state.categories().state();
    const bool choosing = categories.hasValue() && !categories.value()->isEmpty();
    if (choosing && m_box) { // the same box, refilled: keys on it stay there through a sync or a count's change
        fillBox();
        return;
    }
    QWidget* content = nullptr;
    m_box = nullptr;
    if (!categories.hasValue() && categories.isLoading()) {
        content = busyBar(this);
        content->setFixedHeight(24);
    } else if (categories.hasError()) {
        auto* label = new QLabel(t(tasktext::kErrorLoadingCategories), this);
        setTextStyle(*label, TextStyle::Caption);
        setTone(*label, ColorRole::Error);
        announceMessage(*label);
        content = label;
    } else if (!choosing) {
        auto* label = new QLabel(t(tasktext::kNoCategories), this);
        setTone(*label, ColorRole::TextMuted);
        content = label;
    } else {
        m_box = new ChevronComboBox(this);
        m_box->setObjectName(u"kanbanCategory"_s);
        setTextStyle(*m_box, TextStyle::Lead);
        m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_box->setMinimumContentsLength(6);
        fillBox();
        connect(m_box, &QComboBox::activated, this, [this](int index) {
            if (index >= 0)
                emit chosen(m_box->itemData(index).toString());
        });
        content = m_box;
    }
    if (m_content) {
        QWidget* old = m_content;
        takeTabPlace(*content, *old);
        swapKeepingKeys(*this, *old, *content, [this, old, content] {
            delete layout()->replaceWidget(old, content); // the replaced item is ours
            old->hide();
        });
        old->deleteLater();
    } else {
        layout()->addWidget(content);
    }
    m_content = content;
}

void CategorySelectorDropdown::fillBox()
{
    const QSignalBlocker quiet(m_box);
    m_box->setAccessibleName(t(tasktext::kColumnCategory));
    m_box->clear();
    for (const Tasks& category : *m_state.categories().state().value()) {
        const int count = m_state.counts().countFor(category.id);
        m_box->addItem(category.title + u"  ("_s + QString::number(count) + u")"_s, category.id.value_or(QString()));
        m_box->setItemData(m_box->count() - 1, category.title, Qt::AccessibleTextRole);
    }
    const int current = m_selected ? m_box->findData(*m_selected) : -1;
    m_box->setCurrentIndex(current);
    if (current >= 0)
        m_box->setItemText(current, m_box->itemData(current, Qt::AccessibleTextRole).toString()); // no count on the face
}

void CategorySelectorDropdown::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (m_content && event->type() == QEvent::LanguageChange)
        render(); // holds nothing typed: its choice is the column's
}

KanbanColumn::KanbanColumn(int index, std::optional<QString> categoryId, TaskPageState& state, ColumnCategory& columns,
                           TaskPageActions& actions, QWidget* parent)
    : QFrame(parent), m_index(index), m_categoryId(std::move(categoryId)), m_state(state), m_columns(columns),
      m_actions(actions), m_model(std::make_unique<TaskRowsModel>([id = m_categoryId](const TaskSummary& s) {
          return !s.isCompleted() && id && s.task.parentId == id;
      }))
{
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    m_header = new QHBoxLayout;
    m_header->setContentsMargins(10, 8, 10, 8);
    m_choicePlace = new QWidget(this); // the category choice takes its place, on screen and in the Tab order
    m_header->addWidget(m_choicePlace, 1);
    m_count = new Pill({}, themeColor(ColorRole::Accent), this);
    followTheme(*m_count, [count = m_count] { count->setColor(themeColor(ColorRole::Accent)); });
    m_count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_header->addWidget(m_count);
    layout->addLayout(m_header);
    m_divider = new QFrame(this);
    m_divider->setFixedHeight(1);
    m_divider->setObjectName(u"kanbanDivider"_s);
    layout->addWidget(m_divider);

    m_list = new VirtualRowList(
        [this](int index, QWidget* parent) -> QWidget* {
            return new DraggableTaskCard(m_model->summary(index), m_state, m_actions, parent);
        },
        this);
    m_list->setMargins({8, 8, 8, 8});
    m_list->setSpacing(8);
    showRows(*m_model, *m_list, [this] { return cardHeight(); });
    layout->addWidget(m_list, 1);
    m_placeholderHost = new QWidget(this);
    auto* placeholder = new QVBoxLayout(m_placeholderHost);
    placeholder->setContentsMargins(8, 8, 8, 8);
    m_loadingBar = busyBar(m_placeholderHost);
    m_failure = centredMessage(QString(), ColorRole::Error, m_placeholderHost);
    announceMessage(*m_failure);
    m_empty = new QWidget(m_placeholderHost);
    auto* empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 24, 0, 0);
    auto* icon = new QLabel(m_empty);
    followTheme(*icon, [icon] {
        icon->setPixmap(renderIconPixmap(IconName::CheckCircleOutlined, withOpacity(themeColor(ColorRole::TextMuted), 0.4), 36));
    });
    icon->setAlignment(Qt::AlignCenter);
    m_emptyText = new QLabel(m_empty);
    m_emptyText->setAlignment(Qt::AlignCenter);
    setTone(*m_emptyText, ColorRole::TextMuted);
    empty->addWidget(icon);
    empty->addWidget(m_emptyText);
    for (QWidget* piece : {m_loadingBar, static_cast<QWidget*>(m_failure), m_empty}) {
        piece->hide();
        placeholder->addWidget(piece);
    }
    placeholder->addStretch(1);
    layout->addWidget(m_placeholderHost, 1);

    m_addRow = new QFrame(this);
    m_addRow->setObjectName(u"kanbanAddRow"_s);
    auto* addLayout = new QHBoxLayout(m_addRow);
    addLayout->setContentsMargins(10, 6, 10, 6);
    m_plus = new QLabel(m_addRow);
    followTheme(*m_plus, [plus = m_plus] { plus->setPixmap(renderIconPixmap(IconName::Add, themeColor(ColorRole::Accent), 18)); });
    addLayout->addWidget(m_plus);
    m_addField = new QLineEdit(m_addRow);
    m_addField->setMaxLength(200);
    m_addField->setFrame(false);
    m_addField->setObjectName(u"kanbanAddField"_s);
    setTextStyle(*m_addField, TextStyle::Label);
    connect(m_addField, &QLineEdit::returnPressed, this, [this] {
        const QString title = m_addField->text().trimmed();
        if (!title.isEmpty() && m_categoryId && m_columns.acceptsDrop(*m_categoryId)) {
            spawn(awaitTypedTask(QPointer<QWidget>(this), m_addField, &m_actions,
                                 m_state.taskList().createTask(m_categoryId, title), t(tasktext::kErrorPrefix)),
                  u"createTask"_s);
        }
        m_addField->setFocus();
    });
    addLayout->addWidget(m_addField, 1);
    layout->addWidget(m_addRow);
    relabel();
    m_list->hide();
}

void KanbanColumn::fill()
{
    if (m_filled)
        return;
    m_filled = true;
    m_dropdown = new CategorySelectorDropdown(m_state, m_categoryId, this);
    connect(m_dropdown, &CategorySelectorDropdown::chosen, this,
            [this](const QString& id) { m_columns.updateColumnCategory(m_index, id); });
    takeTabPlace(*m_dropdown, *m_choicePlace); // above the cards, made before it
    delete m_header->replaceWidget(m_choicePlace, m_dropdown);
    delete m_choicePlace;
    m_choicePlace = nullptr;
    connect(&m_state.categories(), &ProviderBase::changed, this, &KanbanColumn::relabel); // a renamed category
    connect(&m_state.taskList(), &ProviderBase::changed, this, &KanbanColumn::renderCards);
    connect(&m_state.counts(), &ProviderBase::changed, this, &KanbanColumn::renderCount);
    renderCards();
    renderCount();
}

KanbanColumn::~KanbanColumn()
{
    delete m_list; // it follows the model
    m_list = nullptr;
}

QList<DraggableTaskCard*> KanbanColumn::cards() const
{
    QList<DraggableTaskCard*> cards;
    if (m_list->isVisibleTo(this))
        for (QWidget* widget : m_list->rowWidgets())
            cards.append(static_cast<DraggableTaskCard*>(widget));
    return cards;
}

void KanbanColumn::relabel()
{
    QString name;
    if (const auto& categories = m_state.categories().state().value())
        for (const Tasks& category : *categories)
            if (category.id == m_categoryId)
                name = category.title;
    m_addField->setPlaceholderText(t(tasktext::kAddTask));
    m_addField->setAccessibleName(tasktext::addTaskTo(name));
}

void KanbanColumn::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // In place: the cards keep their places and the focus, the add field its text. The cards follow the theme
    // and relabel themselves; only a new height of their text makes the list place them anew.
    relabel();
    const int height = m_cardHeight;
    m_cardHeight = 0;
    if (m_model->rowCount() > 0 && height != cardHeight())
        restyleRows(*m_list, [this] { return cardHeight(); });
    relabelPlaceholder();
}

int KanbanColumn::cardHeight()
{
    if (m_cardHeight == 0) {
        DraggableTaskCard probe(m_model->summary(0), m_state, m_actions);
        m_cardHeight = probe.sizeHint().height();
    }
    return m_cardHeight;
}

void KanbanColumn::renderCount()
{
    m_count->setText(QString::number(m_state.counts().countFor(m_categoryId)));
}

void KanbanColumn::renderCards()
{
    const auto& list = m_state.taskList().state();
    if (list.isLoading() && list.hasValue() && m_rowsGiven)
        return; // keeps the cards until the new ones are there
    if (list.hasValue() && !list.hasError()) { // the rows loaded, or those of the last visit while they load again
        m_rowsGiven = true;
        m_model->setRows(*list.value());
        const bool shown = m_model->rowCount() > 0;
        m_list->setVisible(shown);
        m_placeholderHost->setVisible(!shown);
        if (shown)
            return;
    }
    m_list->hide();
    m_placeholderHost->show();
    m_loadingBar->setVisible(list.isLoading());
    m_failure->setVisible(!list.isLoading() && list.hasError());
    m_empty->setVisible(!list.isLoading() && !list.hasError());
    relabelPlaceholder();
}

void KanbanColumn::relabelPlaceholder()
{
    setAnnouncedText(*m_failure, t(tasktext::kErrorLoadingColumns));
    m_emptyText->setText(t(tasktext::kNoTasks));
}

void KanbanColumn::setHighlighted(bool on)
{
    m_highlighted = on;
    update();
}

void KanbanColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = m_highlighted ? 2.0 : 1.0;
    painter.setPen(QPen(themeColor(m_highlighted ? ColorRole::Accent : ColorRole::Divider), width));
    painter.setBrush(themeColor(ColorRole::Surface));
    painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 12, 12);
}

void KanbanColumn::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a live category takes tasks: a column whose category is gone refuses them.
    if (taskIdOf(event->mimeData()) && m_categoryId && m_columns.acceptsDrop(*m_categoryId)) {
        event->acceptProposedAction();
        setHighlighted(true);
    }
}

void KanbanColumn::dragLeaveEvent(QDragLeaveEvent*)
{
    setHighlighted(false);
}

void KanbanColumn::dropEvent(QDropEvent* event)
{
    setHighlighted(false);
    const std::optional<QString> id = taskIdOf(event->mimeData());
    if (!id)
        return;
    event->acceptProposedAction();
    dropTask(*id);
}

void KanbanColumn::dropTask(const QString& taskId)
{
    if (!m_categoryId)
        return;
    QString title;
    if (const auto& list = m_state.taskList().state().value()) {
        for (const SharedSummary& summary : *list)
            if (summary->task.id == taskId)
                title = summary->task.title;
    }
    QString categoryName = t(tasktext::kOverall);
    if (const auto& categories = m_state.categories().state().value()) {
        for (const Tasks& category : *categories)
            if (category.id == m_categoryId)
                categoryName = category.title;
    }
    TaskPageActions* actions = &m_actions;
    spawn(awaitTaskWrite(QPointer<QWidget>(this), actions, m_state.taskList().moveTaskToCategory(taskId, *m_categoryId),
                         t(tasktext::kErrorMovingTask),
                         [actions, title, categoryName] {
                             actions->showSuccess(tasktext::movedTask(title, categoryName), 2000);
                         }),
          u"moveTask"_s);
}

TaskKanbanView::TaskKanbanView(TaskPageState& state, TaskPageActions& actions, QWidget* parent)
    : QWidget(parent), m_state(state), m_actions(actions),
      m_columns(std::make_unique<ColumnCategory>(state.categories(), state.counts())), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_columns.get(), &ProviderBase::changed, this, &TaskKanbanView::render);
    m_columns->invalidate();
}

void TaskKanbanView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The columns relabel themselves and everything follows the theme; the other states hold nothing and are
    // made anew in the new language.
    if (m_content && columns().isEmpty() && event->type() == QEvent::LanguageChange)
        render();
}

TaskKanbanView::~TaskKanbanView()
{
    delete m_content; // the columns hold the assignment
    m_content = nullptr;
}

void TaskKanbanView::fillLater(QList<QPointer<KanbanColumn>> columns)
{
    QTimer::singleShot(0, this, [this, columns = std::move(columns)]() mutable {
        while (!columns.isEmpty()) {
            const QPointer<KanbanColumn> column = columns.takeFirst();
            if (column) {
                column->fill();
                fillLater(std::move(columns)); // the next one after the window has answered
                return;
            }
        }
    });
}

QList<KanbanColumn*> TaskKanbanView::columns() const
{
    return m_content ? m_content->findChildren<KanbanColumn*>() : QList<KanbanColumn*>{};
}

void TaskKanbanView::render()
{
    const auto& s = m_columns->state();
    if (s.isLoading() && s.hasValue())
        return;
    auto* content = new QWidget(this);
    if (s.isLoading()) {
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(busyBar(content), 0, Qt::AlignCenter);
    } else if (s.hasError()) {
        auto* layout = new QVBoxLayout(content);
        layout->setAlignment(Qt::AlignCenter);
        auto* icon = new QLabel(content);
        followTheme(*icon, [icon] { icon->setPixmap(renderIconPixmap(IconName::Error, themeColor(ColorRole::Error), 40)); });
        icon->setAlignment(Qt::AlignCenter);
        layout->addWidget(icon);
        layout->addWidget(centredMessage(t(tasktext::kErrorLoadingColumns), ColorRole::TextPrimary, content));
        layout->addWidget(centredMessage(s.error(), ColorRole::TextMuted, content));
    } else if (s.value()->columns.isEmpty()) {
        auto* layout = new QVBoxLayout(content);
        auto* empty = new taskui::EmptyStateView(m_state, m_actions, content);
        layout->addWidget(empty);
    } else {
        auto* layout = new QHBoxLayout(content);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(16);
        const QStringList ids = s.value()->columns;
        QList<QPointer<KanbanColumn>> columns;
        for (int i = 0; i < ids.size(); ++i) {
            columns.append(new KanbanColumn(i, ids[i], m_state, *m_columns, m_actions, content));
            layout->addWidget(columns.last(), 1);
        }
        // Keys that come into the board go to its first control, the first column's category choice, which is made
        // as the column fills: that column fills now.
        const QWidget* focus = QApplication::focusWidget();
        if (m_content && focus && m_content->isAncestorOf(focus))
            columns.first()->fill();
        fillLater(std::move(columns));
    }
    if (m_content) {
        QWidget* old = m_content;
        swapKeepingKeys(*this, *old, *content, [this, old, content] {
            delete m_layout->replaceWidget(old, content); // the replaced item is ours
            old->hide();
        });
        old->deleteLater();
    } else {
        m_layout->addWidget(content);
    }
    m_content = content;
}

} // namespace orvane
