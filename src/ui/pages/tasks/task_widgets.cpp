#include "ui/pages/tasks/task_widgets.h"

#include "core/clock.h"
#include "ui/components/task_duration_ticker.h"
#include "ui/kit/pill.h"
#include "core/spawn.h"
#include "ui/pages/tasks/task_page_actions.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_summary.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/style/app_style.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane::taskui {

QColor statusColor(const QString& status)
{
    if (status == QLatin1String("completed"))
        return QColor::fromRgb(0x22C55E);
    if (status == QLatin1String("running"))
        return QColor::fromRgb(0x3B82F6);
    if (status == QLatin1String("paused"))
        return QColor::fromRgb(0xF59E0B);
    return QColor::fromRgb(0x9E9E9E);
}

const ThemeColors& colors(const QWidget& context)
{
    return ThemeColors::of(AppStyle::isDark(context));
}

QPixmap renderIconPixmap(IconName icon, const QColor& color, int size)
{
    return renderIcon(icon, color, size, 2.0);
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QString rgba(const QColor& color)
{
    return u"rgba(%1, %2, %3, %4)"_s.arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

QToolButton* iconButton(IconName icon, const QColor& color, int iconSize, const QString& tooltip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(renderIconPixmap(icon, color, iconSize)));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip.toHtmlEscaped());
    button->setAccessibleName(tooltip);
    button->setStyleSheet(u"QToolButton { border: none; background: transparent; padding: 2px; }"_s);
    return button;
}

QWidget* durationTicker(const Clock& clock, const TaskSummary& summary, const QFont& font, const QColor& color,
                        QWidget* parent)
{
    auto* ticker = new TaskDurationTicker(clock, summary.rangeDuration, summary.isRunning(), summary.fetchedAt, font, parent);
    QPalette palette = ticker->palette();
    palette.setColor(QPalette::WindowText, color);
    ticker->setPalette(palette);
    return ticker;
}

Dot::Dot(const QColor& color, int diameter, QWidget* parent) : QWidget(parent), m_color(color)
{
    setFixedSize(diameter, diameter);
}

void Dot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(rect());
}

QWidget* statusChip(const QString& status, QWidget* parent)
{
    auto* chip = new Pill(status.toUpper(), statusColor(status), parent);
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
    const bool completed = task.status == QLatin1String("completed");
    m_box->setChecked(completed);
    m_box->setAccessibleName(task.title);
    m_box->setCursor(Qt::PointingHandCursor);
    const ThemeColors& c = colors(*this);
    m_box->setStyleSheet(u"QCheckBox::indicator { width: 14px; height: 14px; border: 1.5px solid %1; border-radius: 3px;"
                         " background: transparent; }"
                         " QCheckBox::indicator:checked { background-color: %2; border-color: %2; }"
                         " QCheckBox::indicator:disabled { border-color: %3; }"_s
                             .arg(rgba(withAlpha(c.onSurfaceVariant, 0.7)), rgba(statusColor(u"completed"_s)),
                                  rgba(withAlpha(c.onSurfaceVariant, 0.3))));
    m_box->setEnabled(!(task.isLocked && !completed));
    if (!m_box->isEnabled())
        setToolTip(t(tasktext::kLockedCannotComplete).toHtmlEscaped());
    connect(m_box, &QCheckBox::clicked, this, [this](bool checked) { m_actions.setCompleted(m_task, checked); });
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
    m_header->setText(title);
    m_header->setAccessibleName(title);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setCheckable(true);
    m_header->setAutoRaise(true);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setCursor(Qt::PointingHandCursor);
    QFont f = m_header->font();
    f.setWeight(QFont::DemiBold);
    m_header->setFont(f);
    m_header->setStyleSheet(u"QToolButton { border: none; background: transparent; padding: 10px 12px; text-align: left; }"_s);
    layout->addWidget(m_header);
    layout->addWidget(m_content);
    connect(m_header, &QToolButton::toggled, this, [this](bool on) { setExpanded(on); });
    setExpanded(false);
}

bool CollapsibleSection::isExpanded() const
{
    return m_content->isVisibleTo(this);
}

void CollapsibleSection::setExpanded(bool expanded)
{
    m_header->setChecked(expanded);
    m_header->setIcon(QIcon(renderIconPixmap(expanded ? IconName::ExpandLess : IconName::ExpandMore,
                                       colors(*this).onSurfaceVariant, 20)));
    m_content->setVisible(expanded);
}

QuickAddRow::QuickAddRow(TaskPageState& state, Look look, QString& draft, QWidget* parent)
    : QFrame(parent), m_state(state), m_draft(draft), m_look(look), m_icon(new QLabel(this))
{
    const bool narrow = look == Look::Narrow;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, narrow ? 10 : 8, 16, narrow ? 10 : 8);
    layout->setSpacing(10);
    setObjectName(u"quickAddRow"_s);
    layout->addWidget(m_icon);
    if (!m_state.filter().state().selectedCategoryId) {
        m_hint = new QLabel(this);
        QFont f = m_hint->font();
        f.setItalic(true);
        m_hint->setFont(f);
        m_hint->setProperty("textStyle", u"muted"_s);
        layout->addWidget(m_hint, 1);
        if (!narrow) {
            m_arrow = new QLabel(this);
            layout->addWidget(m_arrow);
        }
    } else {
        m_field = new QLineEdit(m_draft, this);
        m_field->setMaxLength(200);
        m_field->setFrame(false);
        m_field->setStyleSheet(u"QLineEdit { background: transparent; border: none; font-size: %1px; }"_s.arg(narrow ? 15 : 14));
        connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) { m_draft = text; });
        connect(m_field, &QLineEdit::returnPressed, this, &QuickAddRow::submit);
        layout->addWidget(m_field, 1);
    }
    restyle();
}

void QuickAddRow::restyle()
{
    const ThemeColors& c = colors(*this);
    const bool narrow = m_look == Look::Narrow;
    const auto setSheet = [this](const QString& sheet) {
        if (sheet != styleSheet())
            setStyleSheet(sheet);
    };
    if (!m_field) {
        setSheet(u"#quickAddRow { background-color: %1; }"_s.arg(
            rgba(withAlpha(narrow ? c.onSurfaceVariant : c.primary, narrow ? 0.08 : 0.05))));
        m_icon->setPixmap(renderIconPixmap(IconName::InfoOutlined, c.onSurfaceVariant, 18));
        m_hint->setText(t(tasktext::kSelectCategoryToAdd));
        if (m_arrow)
            m_arrow->setPixmap(renderIconPixmap(IconName::ArrowUpward, c.onSurfaceVariant, 16));
        return;
    }
    setSheet(u"#quickAddRow { background-color: %1; }"_s.arg(rgba(narrow ? c.cardFill : c.surface)));
    m_icon->setPixmap(renderIconPixmap(narrow ? IconName::AddCircle : IconName::Add, c.primary, 22));
    m_field->setPlaceholderText(t(tasktext::kAddNewTask));
    m_field->setAccessibleName(t(tasktext::kAddNewTask));
}

void QuickAddRow::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // In place, so the typed text and the focus stay. The style sheet set here changes this row's palette too:
    // that change is not a new theme.
    static bool restyling = false; // interface thread only
    if (restyling || (event->type() != QEvent::LanguageChange && event->type() != QEvent::PaletteChange))
        return;
    restyling = true;
    restyle();
    restyling = false;
}

void QuickAddRow::submit()
{
    const QString title = m_field->text().trimmed();
    const std::optional<QString> category = m_state.filter().state().selectedCategoryId;
    QLineEdit* field = m_field;
    if (!title.isEmpty() && category) {
        field->clear();
        spawn(m_state.taskList().createTask(category, title), u"quickAddTask"_s); // may rebuild this row later
    }
    field->setFocus();
}

EmptyStateView::EmptyStateView(TaskPageState& state, QWidget* parent) : QWidget(parent)
{
    const ThemeColors& c = colors(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(12);
    const auto& categories = state.categories().state();
    const bool none = !categories.hasValue() || categories.isLoading() || categories.value()->isEmpty();
    auto* icon = new QLabel(this);
    icon->setPixmap(renderIconPixmap(none ? IconName::Category : IconName::CheckCircle, withAlpha(c.onSurfaceVariant, 0.4), 64));
    icon->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(t(none ? tasktext::kNoCategoriesYet : tasktext::kNoTasksYet), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(u"font-size: 18px; font-weight: 600;"_s);
    auto* hint = new QLabel(this);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setProperty("textStyle", u"muted"_s);
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addWidget(hint);
    if (!none) {
        hint->setText(t(state.filter().state().selectedCategoryId ? tasktext::kUseInputAbove : tasktext::kSelectCategoryToAdd));
        return;
    }
    hint->setText(t(tasktext::kCreateDefaultsHint));
    auto* button = new QPushButton(QIcon(renderIconPixmap(IconName::AutoAwesome, Qt::white, 18)),
                                   t(tasktext::kGenerateDefaults), this);
    button->setProperty("buttonStyle", u"filled"_s);
    button->setAccessibleName(t(tasktext::kGenerateDefaults));
    button->setCursor(Qt::PointingHandCursor);
    layout->addWidget(button, 0, Qt::AlignCenter);
    connect(button, &QPushButton::clicked, this, [&state] {
        spawn(state.createDefaultCategories(), u"createDefaultCategories"_s);
    });
}

QWidget* centredMessage(const QString& text, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(u"color: %1;"_s.arg(rgba(color)));
    return label;
}

QWidget* busyIndicator(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumHeight(4);
    return bar;
}

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* child = item->layout())
            clearLayout(child);
        delete item;
    }
}

} // namespace orvane::taskui
