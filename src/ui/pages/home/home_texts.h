#pragma once

#include "ui/text/bi.h"

#include <QString>

namespace orvane::text {

using namespace Qt::StringLiterals;

// Page
constexpr Bi kHomeLoadFailed{u"Failed to load", u"加载失败"};
constexpr Bi kTracking{u"Tracking", u"监控中"};
constexpr Bi kTrackingPaused{u"Paused", u"监控已暂停"};
constexpr Bi kPauseTracking{u"Pause tracking", u"暂停监控"};
constexpr Bi kResumeTracking{u"Resume tracking", u"恢复监控"};
constexpr Bi kAllDevicesPill{u"All", u"All"};
constexpr Bi kTasksTrack{u"Tasks", u"任务"};
constexpr Bi kActivityTrack{u"Activity", u"活动"};
constexpr Bi kFocusChip{u"Focus", u"专注"};
constexpr Bi kTasksChip{u"Tasks", u"任务"};
constexpr Bi kStreakChip{u"Streak", u"连续"};
constexpr Bi kHoursUnit{u"h", u"时"};
constexpr Bi kHomeMinutesUnit{u"m", u"分"};
constexpr Bi kDaysUnit{u"d", u"天"};
constexpr Bi kPreviousDay{u"Previous day", u"前一天"};
constexpr Bi kNextDay{u"Next day", u"后一天"};
constexpr Bi kCalendar{u"Calendar", u"日历"};
constexpr Bi kStopRunningTask{u"Stop", u"停止"};

// Control panel
constexpr Bi kTodaysFocus{u"TODAY'S FOCUS", u"今日专注"};
constexpr Bi kTasksDone{u" tasks done", u" 任务完成"};
constexpr Bi kEfficiency{u"EFFICIENCY", u"效率"};
constexpr Bi kStop{u"Stop", u"停止"};
constexpr Bi kAllCategories{u"All", u"全部"};
constexpr Bi kNoActiveTasks{u"No active tasks", u"无活跃任务"};
constexpr Bi kCreateTaskHint{u"Create a task to get started", u"创建一个任务开始吧"};
constexpr Bi kStart{u"Start", u"开始"};
constexpr Bi kResume{u"Resume", u"继续"};
constexpr Bi kPause{u"Pause", u"暂停"};
constexpr Bi kComplete{u"Complete", u"完成"};
constexpr Bi kStarted{u"Started: ", u"已开始: "};
constexpr Bi kPaused{u"Paused: ", u"已暂停: "};
constexpr Bi kResumed{u"Resumed: ", u"已继续: "};
constexpr Bi kCompleted{u"Completed: ", u"已完成: "};
constexpr Bi kStartFailed{u"Failed to start task: ", u"启动任务失败: "};
constexpr Bi kPauseFailed{u"Failed to pause task: ", u"暂停任务失败: "};
constexpr Bi kResumeFailed{u"Failed to resume task: ", u"继续任务失败: "};
constexpr Bi kCompleteFailed{u"Failed to complete task: ", u"完成任务失败: "};
constexpr Bi kCompleteTaskTitle{u"Complete Task", u"完成任务"};
constexpr Bi kCompleteCancel{u"Cancel", u"取消"};
constexpr Bi kCompleteConfirm{u"Confirm", u"确定"};

inline QString completeQuestion(const QString& title)
{
    return isZh() ? u"确认将「"_s + title + u"」标记为已完成？"_s : u"Mark \""_s + title + u"\" as completed?"_s;
}

// AI hints card
constexpr Bi kAiSummaryReady{u"Today's AI summary is ready", u"今日 AI 总结已生成"};
constexpr Bi kAiSummaryView{u"View", u"点击查看"};
constexpr Bi kCategorize{u"Categorize", u"一键分类"};

inline QString uncategorizedAppsFound(int count)
{
    return isZh() ? u"发现 "_s + QString::number(count) + u" 个未分类应用"_s
                  : QString::number(count) + u" uncategorized apps found"_s;
}

} // namespace orvane::text
