#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace orvane {

// The period over which the time column sums a task's sessions.
enum class TimeRange { Week, Month, Year, All };

// What the task page lists: a search over titles, a status ("all", a stored status or "in_progress" for
// running and paused tasks), the period of the time column and the selected category (none: every category).
struct TaskFilterState {
    QString searchQuery;
    QString status = QStringLiteral("all");
    TimeRange timeRange = TimeRange::Week;
    std::optional<QString> selectedCategoryId;

    struct Changes {
        std::optional<QString> searchQuery = std::nullopt;
        std::optional<QString> status = std::nullopt;
        std::optional<TimeRange> timeRange = std::nullopt;
        std::optional<QString> selectedCategoryId = std::nullopt;
        bool forceOverall = false; // no category selected, whatever else is given
    };
    // A copy with the given fields replaced; fields left out are kept.
    TaskFilterState copyWith(const Changes& changes) const;

    bool operator==(const TaskFilterState&) const = default;
};

// The page's filter; lives with the page, so each visit starts from the defaults.
class TaskFilter final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const TaskFilterState& state() const { return m_state; }

    void setSearch(const QString& text);
    void setStatus(const QString& status);
    void setTimeRange(TimeRange range);
    void selectCategory(const std::optional<QString>& id); // none: the Overall view

signals:
    void changed();

private:
    void replace(TaskFilterState next);

    TaskFilterState m_state;
};

enum class TaskViewMode { Table, Kanban };

// Table or kanban board; lives with the page, starting in table mode.
class TaskViewModeNotifier final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    TaskViewMode mode() const { return m_mode; }
    void toggleMode();

signals:
    void changed();

private:
    TaskViewMode m_mode = TaskViewMode::Table;
};

} // namespace orvane
