#pragma once

#include "analysis/transfer/transfer_types.h"
#include "ui/text/bi.h"

#include <QHash>
#include <QLocale>
#include <QString>

namespace orvane::text::data {

using namespace Qt::StringLiterals;

// The data section.
constexpr Bi kTitle{u"Data", u"数据管理"};
constexpr Bi kExportHeading{u"Export Data", u"导出数据"};
constexpr Bi kExportFormat{u"Export Format", u"导出格式"};
constexpr Bi kDateRange{u"Date Range", u"日期范围"};
constexpr Bi kAllTime{u"All Time", u"全部时间"};
constexpr Bi kClearAll{u"Clear All", u"清除全部"};
constexpr Bi kPickRange{u"Select date range", u"选择日期范围"};
constexpr Bi kSelectDataTypes{u"Select Data Types", u"选择数据类型"};
constexpr Bi kUsageRecords{u"Usage Records", u"使用记录"};
constexpr Bi kTasksAndSessions{u"Tasks & Sessions", u"任务与会话"};
constexpr Bi kGoalsAndRecords{u"Goals & Records", u"目标与达成记录"};
constexpr Bi kAiReports{u"AI Reports", u"AI 报告"};
constexpr Bi kAppRules{u"App Rules & Settings", u"应用规则与设置"};
constexpr Bi kExport{u"Export", u"导出"};
constexpr Bi kExporting{u"Exporting...", u"导出中..."};
constexpr Bi kCsvNote{u"CSV mode generates a separate file for each table", u"CSV 模式会为每张表生成独立文件"};
constexpr Bi kSelectAtLeastOne{u"Please select at least one data type", u"请至少选择一种数据类型"};
constexpr Bi kExportFailed{u"Export failed: ", u"导出失败: "};
constexpr Bi kOpenFolder{u"Open Folder", u"打开文件夹"};

constexpr Bi kImportHeading{u"Import Data", u"导入数据"};
constexpr Bi kSelectFile{u"Select File", u"选择文件"};
constexpr Bi kNoFileSelected{u"No file selected", u"未选择文件"};
constexpr Bi kImportMode{u"Import Mode", u"导入模式"};
constexpr Bi kMerge{u"Merge", u"合并"};
constexpr Bi kReplace{u"Replace", u"替换"};
constexpr Bi kMergeNote{u"Keep existing data, merge new data", u"保留现有数据，合并新数据"};
constexpr Bi kReplaceNote{u"Clear and replace with imported data", u"清空并替换为导入数据"};
constexpr Bi kStartImport{u"Start Import", u"开始导入"};
constexpr Bi kImporting{u"Importing...", u"导入中..."};
constexpr Bi kConfirmImport{u"Confirm Import", u"确认导入"};
constexpr Bi kReplaceWarning{u"Replace mode will clear existing data. Continue?",
                             u"替换模式会清空现有对应数据，确定继续？"};
constexpr Bi kMergeWarning{u"Merge mode will combine new data with existing data. Continue?",
                           u"合并模式会将新数据与现有数据合并，确定继续？"};
constexpr Bi kLimitRulesNote{u"Limit rules in the file, with their auto-close setting, take effect on this device.",
                             u"文件中的限制规则（包括自动关闭设置）将在本设备上生效。"};
constexpr Bi kCancel{u"Cancel", u"取消"};
constexpr Bi kImportFailed{u"Import failed: ", u"导入失败: "};
constexpr Bi kImportCancelled{u"Import cancelled: nothing was changed", u"导入已取消：数据未做任何更改"};
constexpr Bi kExportCancelled{u"Export cancelled", u"导出已取消"};
constexpr Bi kImportStoppedByClear{u"Import stopped: the local data was cleared while it ran",
                                   u"导入已停止：导入期间本地数据已被清除"};
constexpr Bi kExportStoppedByClear{u"Export stopped: the local data was cleared while it ran",
                                   u"导出已停止：导出期间本地数据已被清除"};
constexpr Bi kPreparing{u"Reading the file...", u"正在读取文件..."};
constexpr Bi kUnknownError{u"Unknown error", u"未知错误"};
constexpr Bi kJsonFiles{u"JSON files (*.json)", u"JSON 文件 (*.json)"};

constexpr Bi kDataDetails{u"Data Details", u"数据详情"};
constexpr Bi kDataDetailsLine{u"View and edit raw usage records", u"查看和编辑原始使用记录"};
constexpr Bi kBack{u"Back", u"返回"};

// The usage record editor.
constexpr Bi kToday{u"Today", u"今天"};
constexpr Bi kPreviousDay{u"Previous day", u"前一天"};
constexpr Bi kNextDay{u"Next day", u"后一天"};
constexpr Bi kRefreshLog{u"Refresh Log", u"刷新日志"};
constexpr Bi kNoData{u"No data available", u"暂无数据"};
constexpr Bi kLoadFailed{u"Loading failed: ", u"加载失败："};
constexpr Bi kColumnTime{u"TIME", u"时间"};
constexpr Bi kColumnApp{u"APP", u"应用"};
constexpr Bi kColumnKey{u"KEY", u"标识"};
constexpr Bi kColumnTitle{u"TITLE", u"标题"};
constexpr Bi kColumnCategory{u"CATEGORY", u"分类"};
constexpr Bi kColumnAction{u"ACTION", u"操作"};
constexpr Bi kIdle{u"Idle", u"空闲"};
constexpr Bi kAwayFromKeyboard{u"Away from keyboard", u"离开键盘"};
constexpr Bi kIdleNotEditable{u"Idle records cannot change category", u"空闲记录无法编辑分类"};
constexpr Bi kEditCategory{u"Edit Category", u"编辑分类"};
constexpr Bi kCategory{u"Category", u"分类"};
constexpr Bi kApplyToAll{u"Apply to all logs of this app", u"应用到该应用的所有日志"};
constexpr Bi kApplyToAllLine{u"Includes past and future records", u"包括过去和未来的记录"};
constexpr Bi kSave{u"Save", u"保存"};
constexpr Bi kUpdateFailed{u"Update failed: ", u"更新失败："};

inline QString exportSuccessful(qint64 records, const QString& size)
{
    const QString count = QString::number(records);
    return isZh() ? u"导出成功：%1 条记录，%2"_s.arg(count, size)
                  : u"Export successful: %1 records, %2"_s.arg(count, size);
}

// The progress line of a long job: the table being worked on and the rows done of the rows to do.
inline QString rowsProgress(const QString& table, qint64 done, qint64 total)
{
    const QString doneText = QLocale().toString(done);
    if (total <= 0)
        return isZh() ? u"%1：%2 行"_s.arg(table, doneText) : u"%1: %2 rows"_s.arg(table, doneText);
    const QString totalText = QLocale().toString(total);
    return isZh() ? u"%1：%2 / %3 行"_s.arg(table, doneText, totalText)
                  : u"%1: %2 of %3 rows"_s.arg(table, doneText, totalText);
}

inline QString importSuccessful(qint64 records)
{
    return isZh() ? u"导入成功：%1 条记录"_s.arg(records)
                  : u"Import successful: %1 records"_s.arg(records);
}

// What the rows of an imported table are to the user, in the plural.
inline QString recordsOf(const QString& table)
{
    static const QHash<QString, Bi> names{
        {u"usage_events"_s, {u"usage records", u"使用记录"}},
        {u"tasks"_s, {u"tasks", u"任务"}},
        {u"task_sessions"_s, {u"task sessions", u"任务会话"}},
        {u"goals"_s, {u"goals", u"目标"}},
        {u"goal_records"_s, {u"goal records", u"目标达成记录"}},
        {u"ai_reports"_s, {u"AI reports", u"AI 报告"}},
        {u"usage_types"_s, {u"categories", u"分类"}},
        {u"app_usage_types"_s, {u"app category assignments", u"应用分类设置"}},
        {u"app_limits"_s, {u"limit rules", u"限制规则"}},
        {u"slug_aliases"_s, {u"display aliases", u"显示别名"}},
        {u"app_settings"_s, {u"app settings", u"应用设置"}},
    };
    const auto found = names.constFind(table);
    return found == names.constEnd() ? table : t(*found);
}

// Why a file whose rows repeat a key was refused, after "Import failed: ".
inline QString repeatedKeys(const RepeatedKeys& repeated)
{
    const QString rows = QString::number(repeated.rows);
    const QString others = QString::number(repeated.otherRows);
    const QString values = repeated.values.join(u", "_s);
    if (isZh()) {
        QString text = u"%1 条%2的 %3 相同：%4"_s.arg(rows, recordsOf(repeated.table),
                                                    repeated.columns.join(u"、"_s), values);
        if (repeated.otherRows > 0)
            text += u"；另有 %1 条重复了其他键值"_s.arg(others);
        return text;
    }
    QString text = u"%1 %2 have the same %3 %4"_s.arg(rows, recordsOf(repeated.table),
                                                     repeated.columns.join(u" and "_s), values);
    if (repeated.otherRows > 0)
        text += repeated.otherRows == 1 ? u", and 1 more repeats another key"_s
                                        : u", and %1 more repeat other keys"_s.arg(others);
    return text;
}

} // namespace orvane::text::data
