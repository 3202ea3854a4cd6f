#pragma once

#include "core/records/tasks.h"
#include "ui/style/icons.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace orvane {

class Chip;
class TaskPageState;
class ToggleSwitch;
struct TaskPageActions;

namespace taskui {

// The frame of the page's dialogs: an optional icon and a title, the content, then the buttons on the right.
class DialogForm : public QWidget {
    Q_OBJECT
public:
    explicit DialogForm(QWidget* parent = nullptr);

protected:
    void setTitle(const QString& title, std::optional<IconName> icon = std::nullopt, QColor iconColor = {});
    QVBoxLayout* content() const { return m_content; }
    QPushButton* addButton(const QString& text, const QString& style, QColor fill = {}); // "text" or "filled"
    void close(QVariant value = {});

private:
    QVBoxLayout* m_content;
    QWidget* m_buttons;
};

// A labelled one-line field, optionally with a character counter.
struct LabelledField {
    QWidget* box;
    QLineEdit* edit;
};
LabelledField labelledField(const QString& label, const QString& hint, int maxLength, bool counter, QWidget* parent);

// A tinted box with an icon and a text.
QWidget* noticeBox(IconName icon, const QString& text, const QColor& color, QWidget* parent, bool bold = false);

} // namespace taskui

// "Edit Task": title, description and lock. Save writes those three fields only, so whatever else changed
// meanwhile is kept; an empty title is refused before writing; a failed write keeps the dialog open.
class EditTaskForm final : public taskui::DialogForm {
    Q_OBJECT
public:
    EditTaskForm(const Tasks& task, TaskPageState& state, TaskPageActions& actions, QWidget* parent = nullptr);
    QLineEdit* titleField() const { return m_title; }
    QTextEdit* descriptionField() const { return m_description; }
    ToggleSwitch* lockSwitch() const { return m_lock; }
    QPushButton* saveButton() const { return m_save; }

private:
    void save();

    Tasks m_task;
    TaskPageState& m_state;
    TaskPageActions& m_actions;
    QLineEdit* m_title;
    QTextEdit* m_description;
    ToggleSwitch* m_lock;
    QWidget* m_lockBox;
    QPushButton* m_save;
};

// "Delete Task": for a locked task only the lock notice and Cancel; otherwise Delete, which keeps the dialog open
// when the store refuses.
class DeleteTaskForm final : public taskui::DialogForm {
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
        QColor iconColor;
        QString text;
        bool danger = false;
    };
    SheetMenu(const QList<Row>& rows, QWidget* parent = nullptr);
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
