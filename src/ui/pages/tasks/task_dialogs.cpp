#include "ui/pages/tasks/task_dialogs.h"

#include "ui/kit/chip.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/overlay.h"
#include "ui/kit/toggle_switch.h"
#include "ui/pages/tasks/task_filter_bars.h"
#include "core/spawn.h"
#include "ui/pages/tasks/task_page_actions.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/pages/tasks/task_widgets.h"
#include "ui/pages/tasks/task_writes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace taskui {

DialogForm::DialogForm(QWidget* parent) : QWidget(parent), m_content(new QVBoxLayout), m_buttons(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 16);
    layout->setSpacing(16);
    m_content->setSpacing(12);
    layout->addLayout(m_content);
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    layout->addWidget(m_buttons);
    setMinimumWidth(380);
}

void DialogForm::setTitle(const QString& title, std::optional<IconName> icon, QColor iconColor)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    if (icon) {
        auto* glyph = new QLabel(this);
        glyph->setPixmap(renderIconPixmap(*icon, iconColor, 24));
        row->addWidget(glyph);
    }
    auto* text = new ElidedLabel(title, this);
    text->setWholeTextTooltip(true);
    QFont f = text->font();
    f.setPixelSize(20);
    f.setWeight(QFont::DemiBold);
    text->setFont(f);
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    text->setMinimumHeight(QFontMetrics(f).height());
    row->addWidget(text, 1);
    m_content->insertLayout(0, row);
}

QPushButton* DialogForm::addButton(const QString& text, const QString& style, QColor fill)
{
    auto* button = new QPushButton(text, m_buttons);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("buttonStyle", style);
    if (fill.isValid()) {
        // Disabled, the colour goes: a faded tint under white text would still read as a live button.
        const ThemeColors& c = colors(*this);
        button->setStyleSheet(u"QPushButton { background-color: %1; color: white; border: none; border-radius: 18px;"
                              " padding: 8px 24px; font-weight: 600; }"
                              " QPushButton:disabled { background-color: %2; color: %3; }"_s.arg(
                                  rgba(fill), rgba(withAlpha(c.onSurface, 0.12)), rgba(withAlpha(c.onSurface, 0.38))));
    }
    m_buttons->layout()->addWidget(button);
    return button;
}

void DialogForm::close(QVariant value)
{
    if (Overlay* overlay = Overlay::containing(this))
        overlay->finish(std::move(value));
}

LabelledField labelledField(const QString& label, const QString& hint, int maxLength, bool counter, QWidget* parent)
{
    const ThemeColors& c = colors(*parent);
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = new QLabel(label, box);
    caption->setStyleSheet(u"color: %1; font-size: 12px;"_s.arg(rgba(c.onSurfaceVariant)));
    auto* edit = new QLineEdit(box);
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(label);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setMinimumHeight(40);
    edit->setStyleSheet(u"QLineEdit { border: 1px solid %1; border-radius: 6px; padding: 0 10px; background: transparent; color: %2; }"
                        " QLineEdit:focus { border: 2px solid %3; }"_s.arg(rgba(c.outline), rgba(c.onSurface), rgba(c.primary)));
    layout->addWidget(caption);
    layout->addWidget(edit);
    if (counter) {
        auto* count = new QLabel(box);
        count->setAlignment(Qt::AlignRight);
        count->setStyleSheet(u"color: %1; font-size: 11px;"_s.arg(rgba(c.onSurfaceVariant)));
        const auto update = [count, edit, maxLength] {
            count->setText(QString::number(edit->text().size()) + u"/"_s + QString::number(maxLength));
        };
        QObject::connect(edit, &QLineEdit::textChanged, count, update);
        update();
        layout->addWidget(count);
    }
    return {box, edit};
}

QWidget* noticeBox(IconName icon, const QString& text, const QColor& color, QWidget* parent, bool bold)
{
    auto* box = new QFrame(parent);
    box->setObjectName(u"noticeBox"_s);
    box->setStyleSheet(u"#noticeBox { background-color: %1; border-radius: 8px; }"_s.arg(rgba(withAlpha(color, 0.1))));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    auto* glyph = new QLabel(box);
    glyph->setPixmap(renderIconPixmap(icon, color, 20));
    layout->addWidget(glyph, 0, Qt::AlignTop);
    auto* label = new QLabel(text, box);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(u"color: %1;%2"_s.arg(rgba(color), bold ? u" font-weight: 700;"_s : QString()));
    layout->addWidget(label, 1);
    return box;
}

} // namespace taskui

namespace {
const QColor kOrange = QColor::fromRgb(0xF59E0B);
}

EditTaskForm::EditTaskForm(const Tasks& task, TaskPageState& state, TaskPageActions& actions, QWidget* parent)
    : DialogForm(parent), m_task(task), m_state(state), m_actions(actions)
{
    const ThemeColors& c = taskui::colors(*this);
    setTitle(t(tasktext::kEditTask));
    auto title = taskui::labelledField(t(tasktext::kTaskTitle), {}, 200, true, this);
    m_title = title.edit;
    m_title->setText(task.title);
    content()->addWidget(title.box);

    auto* descriptionCaption = new QLabel(t(tasktext::kDescriptionOptional), this);
    descriptionCaption->setStyleSheet(u"color: %1; font-size: 12px;"_s.arg(taskui::rgba(c.onSurfaceVariant)));
    m_description = new QTextEdit(this);
    m_description->setAcceptRichText(false);
    m_description->setPlainText(task.description.value_or(QString()));
    m_description->setAccessibleName(t(tasktext::kDescriptionOptional));
    m_description->setFixedHeight(QFontMetrics(m_description->font()).lineSpacing() * 3 + 16);
    m_description->setStyleSheet(u"QTextEdit { border: 1px solid %1; border-radius: 6px; padding: 4px 6px; background: transparent; color: %2; }"_s
                                     .arg(taskui::rgba(c.outline), taskui::rgba(c.onSurface)));
    content()->addWidget(descriptionCaption);
    content()->addWidget(m_description);

    m_lockBox = new QFrame(this);
    m_lockBox->setObjectName(u"lockBox"_s);
    auto* lockLayout = new QHBoxLayout(m_lockBox);
    lockLayout->setContentsMargins(12, 10, 12, 10);
    auto* lockIcon = new QLabel(m_lockBox);
    lockLayout->addWidget(lockIcon);
    auto* lockTexts = new QVBoxLayout;
    lockTexts->setSpacing(2);
    auto* lockTitle = new QLabel(t(tasktext::kLockTask), m_lockBox);
    lockTitle->setStyleSheet(u"font-weight: 600;"_s);
    auto* lockHint = new QLabel(t(tasktext::kLockTaskHint), m_lockBox);
    lockHint->setStyleSheet(u"color: %1; font-size: 12px;"_s.arg(taskui::rgba(c.onSurfaceVariant)));
    lockTexts->addWidget(lockTitle);
    lockTexts->addWidget(lockHint);
    lockLayout->addLayout(lockTexts, 1);
    m_lock = new ToggleSwitch(m_lockBox);
    m_lock->setAccessibleName(t(tasktext::kLockTask));
    m_lock->setChecked(task.isLocked);
    lockLayout->addWidget(m_lock);
    content()->addWidget(m_lockBox);
    const auto paintLock = [this, lockIcon, c] {
        const QColor tint = m_lock->isChecked() ? kOrange : c.onSurfaceVariant;
        lockIcon->setPixmap(taskui::renderIconPixmap(IconName::Lock, tint, 20));
        m_lockBox->setStyleSheet(u"#lockBox { background-color: %1; border-radius: 8px; }"_s.arg(
            taskui::rgba(taskui::withAlpha(tint, 0.1))));
    };
    connect(m_lock, &ToggleSwitch::toggled, this, paintLock);
    paintLock();

    connect(addButton(t(tasktext::kCancel), u"text"_s), &QPushButton::clicked, this, [this] { close(); });
    m_save = addButton(t(tasktext::kSave), u"filled"_s);
    connect(m_save, &QPushButton::clicked, this, &EditTaskForm::save);
    m_title->setFocus();
}

void EditTaskForm::save()
{
    const QString title = m_title->text().trimmed();
    if (title.isEmpty()) {
        m_actions.showWarning(t(tasktext::kTitleEmpty));
        return;
    }
    const QString description = m_description->toPlainText().trimmed();
    QCoro::Task<> write = m_state.taskList().saveTaskDetails(
        *m_task.id, title, description.isEmpty() ? std::nullopt : std::optional<QString>(description),
        m_lock->isChecked());
    TaskPageActions* actions = &m_actions;
    spawn(awaitTaskWrite(QPointer<QWidget>(this), actions, std::move(write), t(tasktext::kErrorPrefix),
                         [this, actions] {
                             close(true);
                             actions->showSuccess(t(tasktext::kTaskUpdated), 4000);
                         }),
          u"saveTask"_s);
}

DeleteTaskForm::DeleteTaskForm(const Tasks& task, TaskPageState& state, TaskPageActions& actions, QWidget* parent)
    : DialogForm(parent), m_task(task)
{
    const ThemeColors& c = taskui::colors(*this);
    setTitle(t(tasktext::kDeleteTask), IconName::Warning, kOrange);
    auto* question = new QLabel(tasktext::confirmDeleteTask(task.title), this);
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    content()->addWidget(question);
    connect(addButton(t(tasktext::kCancel), u"text"_s), &QPushButton::clicked, this, [this] { close(); });
    if (task.isLocked) {
        content()->addWidget(taskui::noticeBox(IconName::Lock, t(tasktext::kTaskLockedUnlockFirst), c.error, this));
        return;
    }
    content()->addWidget(taskui::noticeBox(IconName::Warning, t(tasktext::kCannotBeUndone), kOrange, this));
    m_delete = addButton(t(tasktext::kDelete), u"filled"_s, c.error);
    connect(m_delete, &QPushButton::clicked, this, [this, &state, &actions] {
        spawn(awaitTaskWrite(QPointer<QWidget>(this), &actions, state.taskList().deleteTask(*m_task.id),
                             t(tasktext::kErrorPrefix),
                             [this, &actions] {
                                 close(true);
                                 actions.showSuccess(t(tasktext::kTaskDeleted), 4000);
                             }),
              u"deleteTask"_s);
    });
}

SheetMenu::SheetMenu(const QList<Row>& rows, QWidget* parent) : QWidget(parent)
{
    const ThemeColors& c = taskui::colors(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(0);
    for (const Row& row : rows) {
        auto* button = new QPushButton(QIcon(taskui::renderIconPixmap(row.icon, row.iconColor, 22)), row.text, this);
        button->setObjectName(row.key);
        button->setAccessibleName(row.text);
        button->setIconSize(QSize(22, 22));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(52);
        button->setStyleSheet(u"QPushButton { text-align: left; border: none; padding: 0 24px; background: transparent;"
                              " color: %1; font-size: 15px; } QPushButton:hover { background-color: %2; }"_s
                                  .arg(taskui::rgba(row.danger ? c.error : c.onSurface),
                                       taskui::rgba(taskui::withAlpha(c.onSurface, 0.06))));
        const QString key = row.key;
        connect(button, &QPushButton::clicked, this, [this, key] {
            if (Overlay* overlay = Overlay::containing(this))
                overlay->finish(key);
        });
        layout->addWidget(button);
    }
}

QPushButton* SheetMenu::row(const QString& key) const
{
    return findChild<QPushButton*>(key);
}

FilterSheet::FilterSheet(TaskPageState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 24);
    layout->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(t(tasktext::kFilters), this);
    title->setStyleSheet(u"font-size: 20px; font-weight: 700;"_s);
    header->addWidget(title, 1);
    auto* done = new QPushButton(t(tasktext::kDone), this);
    done->setAccessibleName(t(tasktext::kDone));
    done->setProperty("buttonStyle", u"filled"_s);
    connect(done, &QPushButton::clicked, this, [this] {
        if (Overlay* overlay = Overlay::containing(this))
            overlay->finish(true);
    });
    header->addWidget(done);
    layout->addLayout(header);
    const auto section = [&](const Bi& name, const QList<taskui::FilterChoice>& choices, QList<Chip*>& chips,
                             const std::function<void(const QString&)>& choose) {
        auto* caption = new QLabel(t(name), this);
        caption->setStyleSheet(u"font-weight: 600;"_s);
        layout->addWidget(caption);
        auto* row = new QWidget(this);
        auto* flow = new FlowLayout(8, 8, row);
        for (const taskui::FilterChoice& choice : choices) {
            auto* chip = new Chip(choice.label, row);
            chip->setCheckable(true);
            chip->setProperty("value", choice.value);
            // Choosing the chip already marked changes nothing: there is always one status and one period.
            connect(chip, &Chip::clicked, this, [this, chip, choose, value = choice.value] {
                choose(value);
                mark();
            });
            flow->addWidget(chip);
            chips.append(chip);
        }
        layout->addWidget(row);
    };
    section(tasktext::kStatus, taskui::statusChoices(true), m_status,
            [this](const QString& value) { m_state.filter().setStatus(value); });
    section(tasktext::kTimeRange, taskui::periodChoices(true), m_period,
            [this](const QString& value) { m_state.filter().setTimeRange(static_cast<TimeRange>(value.toInt())); });
    mark();
}

void FilterSheet::mark()
{
    const TaskFilterState& filter = m_state.filter().state();
    for (Chip* chip : m_status)
        chip->setChecked(chip->property("value").toString() == filter.status);
    for (Chip* chip : m_period)
        chip->setChecked(chip->property("value").toString().toInt() == static_cast<int>(filter.timeRange));
}

} // namespace orvane
