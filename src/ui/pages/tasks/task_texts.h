#pragma once

#include "ui/text/bi.h"

#include <QString>

// Texts of the task page: its frame, table, kanban board, filter bars, narrow list and dialogs.
namespace orvane::tasktext {

using namespace Qt::StringLiterals;

// Page frame and table.
constexpr Bi kTasks{u"Tasks", u"任务"};
constexpr Bi kToKanban{u"Switch to Kanban View", u"切换到看板视图"};
constexpr Bi kToTable{u"Switch to Table View", u"切换到表格视图"};
constexpr Bi kRefresh{u"Refresh", u"刷新"};
constexpr Bi kLoadFailed{u"Operation failed, please try again", u"操作失败，请重试"};
constexpr Bi kStart{u"Start", u"开始"};
constexpr Bi kStop{u"Stop", u"停止"};
constexpr Bi kSelectCategoryToAdd{u"Select a category to add tasks", u"选择一个分类来添加任务"};
constexpr Bi kAddNewTask{u"Add a new task...", u"添加新任务..."};
constexpr Bi kNoCategoriesYet{u"No categories yet", u"还没有分类"};
constexpr Bi kCreateDefaultsHint{u"Tap below to create default categories (Work, Life, Study, Others)",
                                 u"点击下方按钮快速创建默认分类（工作、生活、学习、其他）"};
constexpr Bi kGenerateDefaults{u"Generate Default Categories", u"生成默认分类"};
constexpr Bi kNoTasksYet{u"No tasks yet", u"暂无任务"};
constexpr Bi kUseInputAbove{u"Use the input above to add your first task", u"使用上方输入框添加第一个任务"};
constexpr Bi kEdit{u"Edit", u"编辑"};
constexpr Bi kDelete{u"Delete", u"删除"};
constexpr Bi kLockedCannotComplete{u"This task is locked. Unlock it before completing it.",
                                   u"此任务已锁定，请先解锁再完成。"};
inline QString completedTasks(int count)
{
    return (isZh() ? u"已完成任务 ("_s : u"Completed Tasks ("_s) + QString::number(count) + u")"_s;
}

// Task dialogs.
constexpr Bi kEditTask{u"Edit Task", u"编辑任务"};
constexpr Bi kTaskTitle{u"Task Title", u"任务标题"};
constexpr Bi kDescriptionOptional{u"Description (optional)", u"描述（可选）"};
constexpr Bi kLockTask{u"Lock Task", u"锁定任务"};
constexpr Bi kLockTaskHint{u"Prevent deletion and completion", u"防止删除和完成"};
constexpr Bi kCancel{u"Cancel", u"取消"};
constexpr Bi kSave{u"Save", u"保存"};
constexpr Bi kTitleEmpty{u"Task title cannot be empty", u"任务标题不能为空"};
constexpr Bi kTaskUpdated{u"Task updated successfully", u"任务更新成功"};
constexpr Bi kErrorPrefix{u"Error: ", u"错误: "};
constexpr Bi kDeleteTask{u"Delete Task", u"删除任务"};
constexpr Bi kTaskLockedUnlockFirst{u"This task is locked. Please unlock it first.", u"此任务已锁定，请先解锁。"};
constexpr Bi kCannotBeUndone{u"This action cannot be undone", u"此操作无法撤销"};
constexpr Bi kTaskDeleted{u"Task deleted", u"任务已删除"};
inline QString confirmDeleteTask(const QString& title)
{
    return isZh() ? u"确定要删除 \""_s + title + u"\" 吗？"_s : u"Are you sure you want to delete \""_s + title + u"\"?"_s;
}

// Kanban board.
constexpr Bi kErrorLoadingColumns{u"Error loading columns", u"加载列失败"};
constexpr Bi kNoTasks{u"No tasks", u"暂无任务"};
constexpr Bi kAddTask{u"Add task...", u"添加任务..."};
// What a screen reader calls a column's add field: the columns' fields apart, each by its category.
inline QString addTaskTo(const QString& column)
{
    if (column.isEmpty())
        return t(kAddTask);
    return isZh() ? u"添加任务到 "_s + column + u"..."_s : u"Add task to "_s + column + u"..."_s;
}
constexpr Bi kOverall{u"Overall", u"全部"};
constexpr Bi kErrorMovingTask{u"Error moving task: ", u"移动任务出错："};
constexpr Bi kErrorLoadingCategories{u"Error loading categories", u"加载分类失败"};
constexpr Bi kNoCategories{u"No categories", u"暂无分类"};
constexpr Bi kColumnCategory{u"Column category", u"列分类"};
inline QString movedTask(const QString& task, const QString& category)
{
    return isZh() ? u"已移动「"_s + task + u"」到 "_s + category : u"Moved \""_s + task + u"\" to "_s + category;
}

// Filter bars.
constexpr Bi kMore{u"More", u"更多"};
constexpr Bi kNew{u"New", u"新建"};
constexpr Bi kSearch{u"Search...", u"搜索..."};
constexpr Bi kSearchTasks{u"Search tasks...", u"搜索任务..."};
constexpr Bi kKanbanHint{u"Kanban View - Use column dropdowns to switch categories", u"看板视图 - 使用列下拉菜单切换分类"};
constexpr Bi kRename{u"Rename", u"重命名"};
constexpr Bi kFilters{u"Filters", u"筛选"};
constexpr Bi kDone{u"Done", u"完成"};
constexpr Bi kStatus{u"Status", u"状态"};
constexpr Bi kTimeRange{u"Time Range", u"时间范围"};
constexpr Bi kStatusAll{u"All", u"全部"};
constexpr Bi kStatusPending{u"Pending", u"待处理"};
constexpr Bi kStatusCompleted{u"Completed", u"已完成"};
constexpr Bi kStatusInProgress{u"In Progress", u"进行中"};
constexpr Bi kWeek{u"Week", u"本周"};
constexpr Bi kMonth{u"Month", u"本月"};
constexpr Bi kYear{u"Year", u"今年"};
constexpr Bi kAll{u"All", u"全部"};
constexpr Bi kAllTime{u"All Time", u"所有时间"};
constexpr Bi kStatusFilter{u"Status filter", u"状态筛选"};
constexpr Bi kPeriodFilter{u"Time range", u"时间范围"};

// Narrow list.
constexpr Bi kMarkCompleted{u"Mark as Completed", u"标记为完成"};
constexpr Bi kReopenTask{u"Reopen Task", u"重新打开任务"};
constexpr Bi kComplete{u"Complete", u"完成"};
inline QString completedSection(int count)
{
    return (isZh() ? u"已完成"_s : u"Completed"_s) + u" ("_s + QString::number(count) + u")"_s;
}

// Category dialogs.
constexpr Bi kCreateCategory{u"Create New Category", u"创建新分类"};
constexpr Bi kCategoryName{u"Category Name", u"分类名称"};
constexpr Bi kCategoryNameHint{u"e.g., Fitness, Reading...", u"例如：健身、阅读..."};
constexpr Bi kGeneralCreated{u"A \"General\" task will be created automatically", u"将自动创建一个\"通用\"任务"};
constexpr Bi kCreate{u"Create", u"创建"};
constexpr Bi kNewName{u"New Name", u"新名称"};
constexpr Bi kLastCategoryRefused{u"Cannot delete the last category with active tasks", u"无法删除最后一个有活跃任务的分类"};
constexpr Bi kWhatToDo{u"What should we do with the tasks?", u"如何处理这些任务？"};
constexpr Bi kDeleteAllTasks{u"Delete all tasks", u"删除所有任务"};
constexpr Bi kCannotBeUndoneBang{u"This cannot be undone!", u"此操作无法撤销！"};
constexpr Bi kMoveToOther{u"Move to another category", u"移动到其他分类"};
constexpr Bi kTargetCategory{u"Target Category", u"目标分类"};
constexpr Bi kNext{u"Next →", u"下一步 →"};
constexpr Bi kFinalConfirmation{u"Final Confirmation", u"最终确认"};
constexpr Bi kAboutTo{u"You are about to:", u"您即将："};
constexpr Bi kThisCannotBeUndone{u"THIS CANNOT BE UNDONE!", u"此操作不可撤销！"};
constexpr Bi kCategoryNameField{u"Category name...", u"分类名称..."};
constexpr Bi kDeleteForever{u"Delete Forever", u"永久删除"};
constexpr Bi kNameMismatch{u"Category name does not match", u"分类名称不匹配"};

inline QString categoryCreated(const QString& name)
{
    return isZh() ? u"分类 \""_s + name + u"\" 创建成功"_s : u"Category \""_s + name + u"\" created successfully"_s;
}
inline QString renameTitle(const QString& title)
{
    return (isZh() ? u"重命名 \""_s : u"Rename \""_s) + title + u"\""_s;
}
inline QString categoryRenamed(const QString& name)
{
    return (isZh() ? u"分类已重命名为 \""_s : u"Category renamed to \""_s) + name + u"\""_s;
}
inline QString deleteCategoryTitle(const QString& title)
{
    return isZh() ? u"删除 \""_s + title + u"\"？"_s : u"Delete \""_s + title + u"\"?"_s;
}
inline QString activeTasksCount(int count)
{
    return isZh() ? u"此分类有 "_s + QString::number(count) + u" 个活跃任务"_s
                  : u"This category has "_s + QString::number(count) + u" active tasks"_s;
}
inline QString excludingCompleted(int count)
{
    return isZh() ? u"（不包括 "_s + QString::number(count) + u" 个已完成任务）"_s
                  : u"(excluding "_s + QString::number(count) + u" completed tasks)"_s;
}
inline QString generalAlsoDeleted(const QString& title)
{
    return isZh() ? u"\""_s + title + u"\" 的通用任务也将被删除"_s : u"The \"General "_s + title + u"\" task will also be deleted"_s;
}
inline QString generalAlsoMoved(const QString& title)
{
    return isZh() ? u"\""_s + title + u"\" 的通用任务也将被移动"_s : u"The \"General "_s + title + u"\" task will also be moved"_s;
}
inline QString bulletDeleteCategory(const QString& title)
{
    return u"• "_s + (isZh() ? u"删除分类 \""_s : u"Delete category \""_s) + title + u"\""_s;
}
inline QString bulletDeleteTasks(int count)
{
    return u"• "_s + (isZh() ? u"删除 "_s + QString::number(count) + u" 个任务"_s
                             : u"Delete "_s + QString::number(count) + u" tasks"_s);
}
inline QString bulletMoveTasks(int count, const QString& target)
{
    return u"• "_s + (isZh() ? u"移动 "_s + QString::number(count) + u" 个任务到 \""_s + target + u"\""_s
                             : u"Move "_s + QString::number(count) + u" tasks to \""_s + target + u"\""_s);
}
inline QString typeToConfirm(const QString& title)
{
    return isZh() ? u"输入 \""_s + title + u"\" 以确认："_s : u"Type \""_s + title + u"\" to confirm:"_s;
}
inline QString categoryDeleted(const QString& title)
{
    return isZh() ? u"分类 \""_s + title + u"\" 已删除"_s : u"Category \""_s + title + u"\" deleted"_s;
}

} // namespace orvane::tasktext
