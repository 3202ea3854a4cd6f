#pragma once

#include "ui/pages/insights/insights_records.h"

#include <QAbstractButton>
#include <QSet>
#include <QWidget>

#include <optional>

namespace orvane {

class VirtualRowList;

// One line of the task tree: a task, one of its application categories, an application, or the note that a task
// has no category. Painted by itself; a line that opens or closes is a button.
class TaskTreeRow final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { Task, Category, App, NoCategories };
    struct Line {
        Kind kind = Kind::Task;
        QString title{};
        QString trailing{};
        QColor dot{};                // a category's colour
        std::optional<bool> open{};  // a chevron, open or closed, on a line that opens
        bool dividerAbove = false;
        bool operator==(const Line&) const = default;
    };

    explicit TaskTreeRow(QWidget* parent = nullptr);
    void setLine(const Line& line, int index); // index: the line's place in the tree now
    const Line& line() const { return m_line; }
    int index() const { return m_index; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Line m_line;
    int m_index = -1;
};

// The narrow period view's tasks, each opening onto its usage by application category and each category onto
// its applications. The lines are made only while in view and are kept across new data, which keeps what is
// open and the scroll place.
class InsightsTaskTree final : public QWidget {
    Q_OBJECT
public:
    explicit InsightsTaskTree(QWidget* parent = nullptr);

    void setTasks(QList<TaskBreakdownItem> tasks);
    // Opens or closes a task (by its index) or one of its categories.
    void toggleTask(qsizetype task);
    void toggleCategory(qsizetype task, const QString& categoryId);
    bool isOpen(qsizetype task) const;
    VirtualRowList* list() const { return m_list; }
    // Lists the lines again, in the language and theme in force.
    void relist();

private:
    struct Entry {
        QString key;
        TaskTreeRow::Line line;
        qsizetype task = 0;
        QString categoryId{}; // of a category line
    };
    QString taskKey(qsizetype task) const;
    void place(QWidget* widget, int index);
    void tap(int index);

    VirtualRowList* m_list;
    QList<TaskBreakdownItem> m_tasks;
    QList<Entry> m_entries;
    QSet<QString> m_open; // keys of open tasks and categories
};

} // namespace orvane
