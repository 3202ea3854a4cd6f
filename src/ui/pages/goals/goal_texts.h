#pragma once

#include "ui/text/bi.h"

#include <QString>

namespace orvane::text {

constexpr Bi kGoalsTitle{u"Goals", u"目标"};
constexpr Bi kAiSuggestions{u"AI Suggestions", u"AI 智能建议"};
constexpr Bi kGoalTemplates{u"Goal Templates", u"目标模板"};
constexpr Bi kCreateGoal{u"Create Goal", u"创建目标"};
constexpr Bi kEditGoal{u"Edit Goal", u"编辑目标"};
constexpr Bi kGoalsLoadFailed{u"Failed to load. Please try again.", u"加载失败，请重试"};
constexpr Bi kNoGoalsYet{u"No goals yet", u"还没有目标"};
constexpr Bi kCreateFirstGoal{u"Tap + to create your first goal", u"点击 + 创建你的第一个目标"};
constexpr Bi kFromTemplate{u"From Template", u"从模板创建"};
constexpr Bi kNoMatchingGoals{u"No matching goals", u"没有匹配的目标"};
constexpr Bi kFilterAll{u"All", u"全部"};
constexpr Bi kAchieved{u"Achieved", u"已达成"};
constexpr Bi kInProgress{u"In Progress", u"进行中"};
constexpr Bi kAtLeast{u"At least", u"至少"};
constexpr Bi kNoMoreThan{u"No more than", u"不超过"};
constexpr Bi kDaily{u"Daily", u"每日"};
constexpr Bi kWeekly{u"Weekly", u"每周"};
constexpr Bi kDeleteGoal{u"Delete Goal", u"删除目标"};
constexpr Bi kDeleteGoalQuestion{u"Are you sure you want to delete this goal?", u"确定要删除这个目标吗？"};
constexpr Bi kAnalyzing{u"Analyzing usage data...", u"正在分析使用数据..."};
constexpr Bi kNoSuggestions{u"No suggestions yet, please accumulate more usage data", u"暂无建议，请积累更多使用数据"};
constexpr Bi kGoalDeleteFailed{u"Could not delete the goal: ", u"无法删除目标："};
constexpr Bi kGoalSaveFailed{u"Could not save the goal: ", u"无法保存目标："};
constexpr Bi kGoalLogFailed{u"Could not log the minutes: ", u"无法记录时长："};
constexpr Bi kGoalReorderFailed{u"Could not reorder the goals: ", u"无法调整目标顺序："};
constexpr Bi kBackFromGoals{u"Back", u"返回"};
constexpr Bi kDragToReorder{u"Drag to reorder", u"拖动以调整顺序"};

// Dialog
constexpr Bi kGoalTitle{u"Goal Title", u"目标标题"};
constexpr Bi kDescriptionOptional{u"Description (optional)", u"描述（可选）"};
constexpr Bi kCondition{u"Condition", u"达成条件"};
constexpr Bi kMetricType{u"Metric Type", u"指标类型"};
constexpr Bi kMetricCategory{u"Category", u"分类"};
constexpr Bi kMetricApp{u"App", u"应用"};
constexpr Bi kMetricTask{u"Task", u"任务"};
constexpr Bi kMetricTotal{u"Total", u"总计"};
constexpr Bi kMetricManual{u"Manual", u"手动记录"};
constexpr Bi kSelectCategories{u"Select categories to track", u"选择统计分类"};
constexpr Bi kRelatedItem{u"Related Item", u"关联对象"};
constexpr Bi kTargetDuration{u"Target Duration", u"目标时长"};
constexpr Bi kPeriod{u"Period", u"周期"};
constexpr Bi kSave{u"Save", u"保存"};
constexpr Bi kChooseCategory{u"Choose at least one category", u"请至少选择一个分类"};
constexpr Bi kChooseItem{u"Choose the item to measure", u"请选择要统计的对象"};

// Card
constexpr Bi kMinutesUnit{u"min", u"分钟"};
constexpr Bi kLogMinutes{u"Log minutes", u"记录时长"};
constexpr Bi kMinutesHint{u"min", u"min"};

// Detail sheet and history
constexpr Bi kStreak{u"Streak", u"连续打卡"};
constexpr Bi kProgress{u"Progress", u"进度"};
constexpr Bi kHistory{u"History", u"历史记录"};
constexpr Bi kViewAll{u"View All", u"查看全部"};
constexpr Bi kAchievementRate{u"Achievement Rate", u"达成率"};
constexpr Bi kTotalAchieved{u"Total Achieved", u"总达成"};
constexpr Bi kLongestStreak{u"Longest Streak", u"最长连续"};
constexpr Bi kWeekView{u"Week View", u"周视图"};
constexpr Bi kMonthView{u"Month View", u"月视图"};
constexpr Bi kNoData{u"No Data", u"暂无数据"};
constexpr Bi kHistoryLoadFailed{u"Could not load the history: ", u"无法加载历史记录："};

// Templates
constexpr Bi kTemplatesSubtitle{u"Create common goals with one tap", u"一键创建常见目标"};

inline QString days(qint64 n)
{
    return QString::number(n) + (isZh() ? QStringLiteral("天") : QStringLiteral(" days"));
}

// Why a quick log above its period's minutes stores nothing.
inline QString quickLogAboveLimit(qint64 maximum, bool weekly)
{
    const QString n = QString::number(maximum);
    if (isZh())
        return (weekly ? QStringLiteral("每周最多可记录 ") : QStringLiteral("每天最多可记录 ")) + n + QStringLiteral(" 分钟");
    return QStringLiteral("At most ") + n + (weekly ? QStringLiteral(" minutes can be logged for a week")
                                                    : QStringLiteral(" minutes can be logged for a day"));
}

inline QString historyTitle(const QString& goalTitle)
{
    return goalTitle + (isZh() ? QStringLiteral(" — 历史记录") : QStringLiteral(" — History"));
}

} // namespace orvane::text
