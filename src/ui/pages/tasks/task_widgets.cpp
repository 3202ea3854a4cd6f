#include "ui/pages/tasks/task_widgets.h"

#include "core/clock.h"
#include "ui/components/task_duration_ticker.h"
#include "ui/kit/pill.h"
#include "core/spawn.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/pages/tasks/task_page_actions.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_summary.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/pages/tasks/task_writes.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane::taskui {

ColorRole statusRole(const QString& status)
{
    if (status == QLatin1String("completed"))
        return ColorRole::SuccessBright;
    if (status == QLatin1String("running"))
        return ColorRole::Info;
    if (status == QLatin1String("paused"))
        return ColorRole::Warning;
    return ColorRole::Neutral500;
}

TaskDurationTicker* durationTicker(const Clock& clock, const TaskSummary& summary, const QFont& font, ColorRole color,
                                   QWidget* parent)
{
    auto* ticker = new TaskDurationTicker(clock, summary.rangeDuration, summary.isRunning(), summary.fetchedAt, font, parent);
    followTheme(*ticker, [ticker, color] {
        QPalette palette = ticker->palette();
        palette.setColor(QPalette::WindowText, themeColor(color));
        ticker->setPalette(palette);
    });
    return ticker;
}

StartStopButton::StartStopButton(bool running, int size, const QString& task, QWidget* parent)
    : IconButton(running ? IconName::Stop : IconName::PlayArrow, running ? size - 2 : size,
                 t(running ? tasktext::kStop : tasktext::kStart), parent),
      m_running(running)
{
    setRowItem(task);
    setButtonSize(iconSize().width() + 7); // as a plain tool button with 2 pixels of padding
    setIconRole(running ? ColorRole::Error : ColorRole::Accent);
}

void StartStopButton::changeEvent(QEvent* event)
{
    IconButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setToolTipText(t(m_running ? tasktext::kStop : tasktext::kStart));
}

QWidget* statusChip(const QString& status, QWidget* parent)
{
    auto* chip = new Pill(status.toUpper(), themeColor(statusRole(status)), parent);
    followTheme(*chip, [chip, role = statusRole(status)] { chip->setColor(themeColor(role)); });
    // Whole beside the stretch of its cell, with room for the fraction of a pixel that the text's width is
    // rounded down by (else the pill ends its word in an ellipsis).
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    chip->setFixedWidth(chip->sizeHint().width() + 2);
    return chip;
}

CompletionBox::CompletionBox(const Tasks& task, TaskPageActions& actions, QWidget* parent)
    : QWidget(parent), m_task(task), m_actions(actions), m_box(new QCheckBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    m_box->setCursor(Qt::PointingHandCursor);
    m_box->setObjectName(u"taskCompletion"_s);
    setTask(task);
    if (!m_box->isEnabled())
        setToolTip(plainTooltip(t(tasktext::kLockedCannotComplete)));
    connect(m_box, &QCheckBox::clicked, this, [this](bool checked) { m_actions.setCompleted(m_task, checked); });
}

void CompletionBox::setTask(const Tasks& task)
{
    m_task = task;
    const bool completed = task.status == QLatin1String("completed");
    m_box->setChecked(completed); // also where a click on the task before was refused
    m_box->setAccessibleName(task.title);
    m_box->setEnabled(!(task.isLocked && !completed));
}

void CompletionBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_box->isEnabled()) {
        m_actions.setCompleted(m_task, true);
        return;
    }
    QWidget::mousePressEvent(event);
}

CollapsibleSection::CollapsibleSection(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), m_header(new QToolButton(this)), m_content(content)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setTitle(title);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setCheckable(true);
    m_header->setAutoRaise(true);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setCursor(Qt::PointingHandCursor);
    QFont f = m_header->font();
    f.setWeight(QFont::DemiBold);
    m_header->setFont(f);
    m_header->setObjectName(u"sectionToggle"_s);
    layout->addWidget(m_header);
    layout->addWidget(m_content);
    connect(m_header, &QToolButton::toggled, this, [this](bool on) { setExpanded(on); });
    setExpanded(false);
    followTheme(*m_header, [this] { showChevron(); });
}

bool CollapsibleSection::isExpanded() const
{
    return m_content->isVisibleTo(this);
}

void CollapsibleSection::setExpanded(bool expanded)
{
    m_header->setChecked(expanded);
    m_content->setVisible(expanded);
    showChevron();
}

void CollapsibleSection::setTitle(const QString& title)
{
    m_header->setText(title);
    m_header->setAccessibleName(title);
}

void CollapsibleSection::showChevron()
{
    m_header->setIcon(QIcon(renderIconPixmap(m_header->isChecked() ? IconName::ExpandLess : IconName::ExpandMore,
                                             themeColor(ColorRole::TextMuted), 20)));
}

QuickAddRow::QuickAddRow(TaskPageState& state, TaskPageActions& actions, Look look, QString& draft, QWidget* parent)
    : QFrame(parent), m_state(state), m_actions(actions), m_draft(draft), m_look(look), m_icon(new QLabel(this))
{
    const bool narrow = look == Look::Narrow;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, narrow ? 10 : 8, 16, narrow ? 10 : 8);
    layout->setSpacing(10);
    setObjectName(u"quickAddRow"_s);
    setProperty("look", narrow ? u"narrow"_s : u"wide"_s);
    setProperty("hinting", !m_state.filter().state().selectedCategoryId); // no category to add to
    layout->addWidget(m_icon);
    if (!m_state.filter().state().selectedCategoryId) {
        m_hint = new QLabel(this);
        QFont f = m_hint->font();
        f.setItalic(true);
        m_hint->setFont(f);
        setTone(*m_hint, ColorRole::TextMuted);
        layout->addWidget(m_hint, 1);
        followTheme(*m_icon, [icon = m_icon] {
            icon->setPixmap(renderIconPixmap(IconName::InfoOutlined, themeColor(ColorRole::TextMuted), 18));
        });
        if (!narrow) {
            m_arrow = new QLabel(this);
            followTheme(*m_arrow, [arrow = m_arrow] {
                arrow->setPixmap(renderIconPixmap(IconName::ArrowUpward, themeColor(ColorRole::TextMuted), 16));
            });
            layout->addWidget(m_arrow);
        }
    } else {
        m_field = new QLineEdit(m_draft, this);
        m_field->setMaxLength(200);
        m_field->setFrame(false);
        if (narrow)
            setTextStyle(*m_field, TextStyle::Lead);
        connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) { m_draft = text; });
        connect(m_field, &QLineEdit::returnPressed, this, &QuickAddRow::submit);
        layout->addWidget(m_field, 1);
        followTheme(*m_icon, [icon = m_icon, narrow] {
            icon->setPixmap(renderIconPixmap(narrow ? IconName::AddCircle : IconName::Add, themeColor(ColorRole::Accent), 22));
        });
    }
    relabel();
}

void QuickAddRow::relabel()
{
    if (m_hint)
        m_hint->setText(t(tasktext::kSelectCategoryToAdd));
    if (m_field) {
        m_field->setPlaceholderText(t(tasktext::kAddNewTask));
        m_field->setAccessibleName(t(tasktext::kAddNewTask));
    }
}

void QuickAddRow::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        relabel(); // in place, so the typed text and the focus stay
}

void QuickAddRow::submit()
{
    const QString title = m_field->text().trimmed();
    const std::optional<QString> category = m_state.filter().state().selectedCategoryId;
    QLineEdit* field = m_field;
    if (!title.isEmpty() && category) {
        // The view holding the row tells a failure: the row may be rebuilt meanwhile.
        spawn(awaitTypedTask(QPointer<QWidget>(parentWidget()), field, &m_actions,
                             m_state.taskList().createTask(category, title), t(tasktext::kErrorPrefix)),
              u"quickAddTask"_s);
    }
    field->setFocus();
}

namespace {

bool hasNoCategory(TaskPageState& state)
{
    const auto& categories = state.categories().state();
    return !categories.hasValue() || categories.isLoading() || categories.value()->isEmpty();
}

const Bi& emptyHint(TaskPageState& state)
{
    if (hasNoCategory(state))
        return tasktext::kCreateDefaultsHint;
    return state.filter().state().selectedCategoryId ? tasktext::kUseInputAbove : tasktext::kSelectCategoryToAdd;
}

} // namespace

QString EmptyStateView::sayingFor(TaskPageState& state)
{
    return t(hasNoCategory(state) ? tasktext::kNoCategoriesYet : tasktext::kNoTasksYet) + u'\n' + t(emptyHint(state));
}

EmptyStateView::EmptyStateView(TaskPageState& state, TaskPageActions& actions, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(12);
    const bool none = hasNoCategory(state);
    auto* icon = new QLabel(this);
    followTheme(*icon, [icon, glyph = none ? IconName::Category : IconName::CheckCircle] {
        icon->setPixmap(renderIconPixmap(glyph, withOpacity(themeColor(ColorRole::TextMuted), 0.4), 64));
    });
    icon->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(t(none ? tasktext::kNoCategoriesYet : tasktext::kNoTasksYet), this);
    title->setAlignment(Qt::AlignCenter);
    setTextStyle(*title, TextStyle::Heading);
    auto* hint = new QLabel(this);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    setTone(*hint, ColorRole::TextMuted);
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addWidget(hint);
    hint->setText(t(emptyHint(state)));
    if (!none)
        return;
    auto* button = new QPushButton(QIcon(renderIconPixmap(IconName::AutoAwesome, themeColor(ColorRole::OnAccent), 18)),
                                   t(tasktext::kGenerateDefaults), this);
    button->setProperty("buttonStyle", u"filled"_s);
    button->setAccessibleName(t(tasktext::kGenerateDefaults));
    button->setCursor(Qt::PointingHandCursor);
    layout->addWidget(button, 0, Qt::AlignCenter);
    connect(button, &QPushButton::clicked, this, [this, &state, &actions] {
        spawn(awaitTaskWrite(QPointer<QWidget>(this), &actions, state.createDefaultCategories(),
                             t(tasktext::kErrorPrefix)),
              u"createDefaultCategories"_s);
    });
}

} // namespace orvane::taskui
