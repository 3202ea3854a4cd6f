#include "ui/pages/tasks/task_dialogs.h"

#include "ui/kit/chip.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/overlay.h"
#include "ui/kit/toggle_switch.h"
#include "ui/pages/tasks/task_filter_bars.h"
#include "core/spawn.h"
#include "ui/pages/tasks/task_page_actions.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/kit/labelled_field.h"
#include "ui/kit/notice_box.h"
#include "ui/pages/tasks/task_widgets.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/pages/tasks/task_writes.h"
#include "ui/style/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

EditTaskForm::EditTaskForm(const Tasks& task, TaskPageState& state, TaskPageActions& actions, QWidget* parent)
    : DialogForm(parent), m_task(task), m_state(state),
      m_store(bindToData(*this, BoundStore(state.store(), u"task editor"_s))), m_actions(actions)
{
    setTitle(t(tasktext::kEditTask));
    auto title = labelledField(t(tasktext::kTaskTitle), {}, 200, true, this);
    m_title = title.edit;
    m_title->setText(task.title);
    content()->addWidget(title.box);

    auto* descriptionCaption = new QLabel(t(tasktext::kDescriptionOptional), this);
    setTextStyle(*descriptionCaption, TextStyle::Caption);
    setTone(*descriptionCaption, ColorRole::TextMuted);
    m_description = formTextArea(t(tasktext::kDescriptionOptional), 3, this);
    m_description->setPlainText(task.description.value_or(QString()));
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
    setTextStyle(*lockTitle, TextStyle::Strong);
    auto* lockHint = new QLabel(t(tasktext::kLockTaskHint), m_lockBox);
    setTextStyle(*lockHint, TextStyle::Caption);
    setTone(*lockHint, ColorRole::TextMuted);
    lockTexts->addWidget(lockTitle);
    lockTexts->addWidget(lockHint);
    lockLayout->addLayout(lockTexts, 1);
    m_lock = new ToggleSwitch(m_lockBox);
    m_lock->setAccessibleName(t(tasktext::kLockTask));
    m_lock->setChecked(task.isLocked);
    lockLayout->addWidget(m_lock);
    content()->addWidget(m_lockBox);
    const auto paintLock = [this, lockIcon] {
        const ColorRole tint = m_lock->isChecked() ? ColorRole::Warning : ColorRole::TextMuted;
        lockIcon->setPixmap(renderIconPixmap(IconName::Lock, themeColor(tint), 20));
        setTint(*m_lockBox, tint);
    };
    connect(m_lock, &ToggleSwitch::toggled, this, paintLock);
    followTheme(*lockIcon, paintLock);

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
        m_store, *m_task.id, title, description.isEmpty() ? std::nullopt : std::optional<QString>(description),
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
    const BoundStore store = bindToData(*this, BoundStore(state.store(), u"task deletion"_s));
    setTitle(t(tasktext::kDeleteTask), IconName::Warning, ColorRole::Warning);
    auto* question = new QLabel(tasktext::confirmDeleteTask(task.title), this);
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    content()->addWidget(question);
    connect(addButton(t(tasktext::kCancel), u"text"_s), &QPushButton::clicked, this, [this] { close(); });
    if (task.isLocked) {
        content()->addWidget(noticeBox(IconName::Lock, t(tasktext::kTaskLockedUnlockFirst), ColorRole::Error, this));
        return;
    }
    content()->addWidget(noticeBox(IconName::Warning, t(tasktext::kCannotBeUndone), ColorRole::Warning, this));
    m_delete = addButton(t(tasktext::kDelete), u"filled"_s, ColorRole::Error);
    connect(m_delete, &QPushButton::clicked, this, [this, store, &state, &actions] {
        spawn(awaitTaskWrite(QPointer<QWidget>(this), &actions, state.taskList().deleteTask(store, *m_task.id),
                             t(tasktext::kErrorPrefix),
                             [this, &actions] {
                                 close(true);
                                 actions.showSuccess(t(tasktext::kTaskDeleted), 4000);
                             }),
              u"deleteTask"_s);
    });
}

SheetMenu::SheetMenu(const QList<Row>& rows, const QString& subject, QWidget* parent) : QWidget(parent)
{
    setAccessibleName(subject); // a menu has no title line: the sheet is named by what it acts on
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(0);
    for (const Row& row : rows) {
        auto* button = new QPushButton(row.text, this);
        followTheme(*button, [button, icon = row.icon, color = row.iconColor] {
            button->setIcon(QIcon(renderIconPixmap(icon, themeColor(color), 22)));
        });
        button->setObjectName(row.key);
        button->setAccessibleName(row.text);
        button->setIconSize(QSize(22, 22));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(52);
        button->setProperty("buttonStyle", u"sheetAction"_s);
        setTone(*button, row.danger ? ColorRole::Error : ColorRole::TextPrimary);
        setTextStyle(*button, TextStyle::Lead);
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
    setTextStyle(*title, TextStyle::Title);
    Overlay::nameByTitle(*title);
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
        setTextStyle(*caption, TextStyle::Strong);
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
