#pragma once

#include "ui/text/bi.h"

namespace orvane::insightstext {

using namespace Qt::StringLiterals;

constexpr Bi kInsights{u"Insights", u"洞察"};
constexpr Bi kOverview{u"Overview", u"概览"};
constexpr Bi kAiReports{u"AI Reports", u"AI 报告"};
constexpr Bi kNoReports{u"No reports yet", u"暂无报告"};
constexpr Bi kFailedToLoad{u"Failed to load", u"加载失败"};
constexpr Bi kHideIdle{u"Hide Idle", u"隐藏空闲"};
constexpr Bi kShowIdle{u"Show Idle", u"显示空闲"};
constexpr Bi kAll{u"All", u"全部"};
constexpr Bi kToday{u"Today", u"今天"};
constexpr Bi kDay{u"Day", u"日"};
constexpr Bi kWeek{u"Week", u"周"};
constexpr Bi kMonth{u"Month", u"月"};
constexpr Bi kYear{u"Year", u"年"};
constexpr Bi kTotal{u"Total", u"总计"};
constexpr Bi kFocus{u"Focus", u"专注"};
constexpr Bi kTasks{u"Tasks", u"任务"};
constexpr Bi kHourUnit{u"h", u"时"};
constexpr Bi kMinuteUnit{u"m", u"分"};
constexpr Bi kPreviousPeriod{u"Previous period", u"上一段"};
constexpr Bi kNextPeriod{u"Next period", u"下一段"};
constexpr Bi kPickDay{u"Pick a date", u"选择日期"};
constexpr Bi kDevice{u"Device", u"设备"};

// Day view.
constexpr Bi kSoftwareDistribution{u"Software Distribution", u"软件分布"};
constexpr Bi kSoftwareTypes{u"Software Types", u"软件类型"};
constexpr Bi kSpecificApps{u"Specific Apps", u"具体应用"};
constexpr Bi kTaskDistribution{u"Task Distribution", u"任务分布"};
constexpr Bi kTodoCategory{u"Todo Category", u"待办分类"};
constexpr Bi kTodoItems{u"Todo Items", u"待办事项"};
constexpr Bi kNoData{u"No Data", u"暂无数据"};
constexpr Bi kNoTasks{u"No tasks", u"暂无任务"};
constexpr Bi kIdleTime{u"Idle Time", u"空闲时间"};
constexpr Bi kIdleDetail{u"No input detected for an extended period", u"此时段系统检测到长时间无输入"};

// Period view.
constexpr Bi kDevices{u"Devices", u"设备"};
constexpr Bi kAllDevices{u"All Devices", u"全部设备"};
constexpr Bi kTotalUsage{u"Total Usage", u"总使用时长"};
constexpr Bi kTaskFocus{u"Task Focus", u"任务专注"};
constexpr Bi kManualLogged{u"Manual logged", u"手动记录"};
constexpr Bi kIdlePrefix{u"Idle: ", u"Idle: "}; // reads the same in both languages
constexpr Bi kActivityTrend{u"Activity Trend", u"活动趋势"};
constexpr Bi kNoActivityTrend{u"No activity trend", u"无活动趋势"};
constexpr Bi kDistribution{u"Distribution", u"分布"};
constexpr Bi kCategories{u"Categories", u"分类"};
constexpr Bi kAllCategories{u"All Categories", u"所有分类"};
constexpr Bi kNoActiveTasks{u"No active tasks", u"暂无活跃任务"};
constexpr Bi kTopApps{u"Top Apps", u"热门应用"};
constexpr Bi kNoApps{u"No apps", u"暂无应用"};
constexpr Bi kNoAppCategories{u"No app categories tracked", u"无已追踪的应用分类"};

// The chart subtitle: the number of groups, then the word.
inline QString categoriesSubtitle(int groups)
{
    return QString::number(groups) + (isZh() ? u" 类"_s : u" categories"_s);
}

} // namespace orvane::insightstext
