#pragma once

#include "core/records/tasks.h"

#include <QString>

#include <exception>
#include <functional>

namespace orvane {

// What the views of the task page ask the page to do: open its dialogs and sheets and report what a view
// cannot show itself. The page fills these in; each view keeps a reference.
struct TaskPageActions {
    std::function<void(const Tasks&)> editTask;
    std::function<void(const Tasks&)> deleteTask;
    // Completes or reopens a task; a locked task is not completed and the page says why.
    std::function<void(const Tasks&, bool completed)> setCompleted;
    std::function<void(const Tasks&)> startTask;
    std::function<void(const Tasks&)> stopTask;
    std::function<void(const Tasks&)> taskOptions; // the options sheet of the narrow list
    std::function<void()> createCategory;
    std::function<void(const Tasks& category)> renameCategory;
    std::function<void(const Tasks& category)> deleteCategory;
    std::function<void(const Tasks& category)> categoryOptions; // the category sheet of the narrow layout
    std::function<void()> filterOptions;                       // the filter sheet of the narrow layout

    // Transient messages on the page: a success (green) for durationMs, a warning (orange), and a failure made
    // of a localised prefix and the error's text (red; see SnackBar::error).
    std::function<void(const QString& text, int durationMs)> showSuccess;
    std::function<void(const QString& text)> showWarning;
    std::function<void(const QString& prefix, const std::exception& error)> showError;
};

} // namespace orvane
