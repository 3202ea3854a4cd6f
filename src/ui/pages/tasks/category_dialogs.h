#pragma once

#include "core/records/tasks.h"
#include "ui/pages/tasks/task_dialogs.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

class QComboBox;
class QRadioButton;

namespace orvane {

class TaskPageState;
struct TaskPageActions;

// "Create New Category": a name of at most 100 characters; the category (with its General task) is made, or the
// live one of that name is taken. A blank name does nothing; a failure keeps the dialog open.
class CreateCategoryForm final : public DialogForm {
    Q_OBJECT
public:
    CreateCategoryForm(TaskPageState& state, TaskPageActions& actions, QWidget* parent = nullptr);
    QLineEdit* nameField() const { return m_name; }
    QPushButton* createButton() const { return m_create; }

private:
    QLineEdit* m_name;
    QPushButton* m_create;
};

// "Rename": the category and its General task take the new name; an unchanged or blank name closes without writing.
class RenameCategoryForm final : public DialogForm {
    Q_OBJECT
public:
    RenameCategoryForm(const Tasks& category, TaskPageState& state, TaskPageActions& actions, QWidget* parent = nullptr);
    QLineEdit* nameField() const { return m_name; }
    QPushButton* saveButton() const { return m_save; }

private:
    QLineEdit* m_name;
    QPushButton* m_save;
};

// The counts and choices of one category deletion, taken once at its start.
struct CategoryDeletion {
    Tasks category;
    int openCount = 0;
    int completedCount = 0;
    QList<Tasks> others; // every other category, in list order
    bool hasGeneralTask = false; // the category's own General task is still there
    bool deleteTasks = false;
    std::optional<QString> target;

    QString targetTitle() const;
};

// The first dialog of a deletion: delete the tasks or move them into another category. Next closes it with the
// choice.
class DeleteCategoryChoiceForm final : public DialogForm {
    Q_OBJECT
public:
    DeleteCategoryChoiceForm(CategoryDeletion& deletion, QWidget* parent = nullptr);
    QRadioButton* deleteChoice() const { return m_delete; }
    QRadioButton* moveChoice() const { return m_move; } // none without another category
    QComboBox* targetBox() const { return m_target; }
    QPushButton* nextButton() const { return m_next; }

private:
    void refresh();

    CategoryDeletion& m_deletion;
    QRadioButton* m_delete;
    QRadioButton* m_move = nullptr;
    QComboBox* m_target = nullptr;
    QLabel* m_generalNote = nullptr; // none when the category has no General task
    QPushButton* m_next;
};

// The last dialog: what is about to happen, and the category's title typed exactly to confirm.
class FinalConfirmationForm final : public DialogForm {
    Q_OBJECT
public:
    explicit FinalConfirmationForm(const CategoryDeletion& deletion, QWidget* parent = nullptr);
    QLineEdit* nameField() const { return m_name; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    QLineEdit* m_name;
    QPushButton* m_confirm;
};

// The whole deletion of a category from the page: refusal of the last category with open tasks, the choice, the
// typed confirmation, then the deletion. Each step goes on only while the page is still there.
// The state and actions belong to the page and are used only while it lives.
QCoro::Task<> runDeleteCategoryFlow(QPointer<QWidget> page, TaskPageState* state, TaskPageActions* actions, Tasks category);

} // namespace orvane
