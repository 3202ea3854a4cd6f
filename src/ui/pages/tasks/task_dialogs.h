#pragma once

#include "core/records/tasks.h"
#include "store/bound_store.h"
#include "ui/kit/dialog_form.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QVBoxLayout;

namespace orvane {

class Chip;
class TaskPageState;
class ToggleSwitch;
struct TaskPageActions;


// "Edit Task": title, description and lock. Save writes those three fields only, so whatever else changed
// meanwhile is kept; an empty title is refused before writing; a failed write keeps the dialog open.
class EditTaskForm final : public DialogForm {
    Q_OBJECT
public:
    EditTaskForm(const Tasks& task, TaskPageState& state, TaskPageActions& actions, QWidget* parent = nullptr);
    QLineEdit* titleField() const { return m_title; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    ToggleSwitch* lockSwitch() const { return m_lock; }
    QPushButton* saveButton() const { return m_save; }

private:
    void save();

    Tasks m_task;
    TaskPageState& m_state;
    BoundStore m_store; // of the data the task was shown with
    TaskPageActions& m_actions;
    QLineEdit* m_title;
    QPlainTextEdit* m_description;
    ToggleSwitch* m_lock;
    QWidget* m_lockBox;
    QPushButton* m_save;
};

// "Delete Task": for a locked task only the lock notice and Cancel; otherwise Delete, which keeps the dialog open
// when the store refuses.
class DeleteTaskForm final : public DialogForm {
    Q_OBJECT
public:
    DeleteTaskForm(const Tasks& task, TaskPageState& state, TaskPageActions& actions, QWidget* parent = nullptr);
    QPushButton* deleteButton() const { return m_delete; } // none for a locked task

private:
    Tasks m_task;
    QPushButton* m_delete = nullptr;
};

// A bottom sheet of list rows; a tap closes the sheet with the row's key.
class SheetMenu final : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString key;
        IconName icon;
        ColorRole iconColor;
        QString text;
        bool danger = false;
    };
    SheetMenu(const QList<Row>& rows, const QString& subject, QWidget* parent = nullptr); // named by its subject
    QPushButton* row(const QString& key) const;
};

// The narrow layout's filter sheet: status and period chips that change the filter at once, and Done.
class FilterSheet final : public QWidget {
    Q_OBJECT
public:
    FilterSheet(TaskPageState& state, QWidget* parent = nullptr);
    QList<Chip*> statusChips() const { return m_status; }
    QList<Chip*> periodChips() const { return m_period; }

private:
    void mark();

    TaskPageState& m_state;
    QList<Chip*> m_status;
    QList<Chip*> m_period;
};

} // namespace orvane
