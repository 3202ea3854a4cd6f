// The insights page for the screenshot tool: a store with a month of usage on three devices, idle stretches,
// task categories with sessions, and an empty store.
#include "ui/tools/insights_screenshots.h"

#include "core/clock.h"
#include "core/change_bus.h"
#include "store/commands/task_commands.h"
#include "store/commands/usage_type_commands.h"
#include "store/database_worker.h"
#include "ui/components/standard_date_time_picker.h"
#include "ui/pages/insights/insights_page.h"
#include "ui/pages/insights/insights_state.h"
#include "ui/text/language.h"
#include "ui/tools/screenshot_save.h"
#include "ui/tools/screenshot_support.h"
#include "ui/tools/seed_jobs.h"
#include "ui/tools/settable_clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {


void settle(InsightsPage& page)
{
    // A loaded machine may take seconds for a query: wait for it, not for a count of empty event loops.
    QElapsedTimer waited;
    waited.start();
    while (page.state().isBusy() && waited.elapsed() < 10'000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

void fill(DatabaseWorker& store, SettableClock& clock, bool zh)
{
    struct App {
        const char* key;
        const char16_t* en;
        const char16_t* zh;
        const char* type;
    };
    const App apps[] = {
        {"code", u"Code Editor", u"代码编辑器", "work"},     {"terminal", u"Terminal", u"终端", "work"},
        {"browser", u"Web Browser", u"网页浏览器", "browsing"}, {"chat", u"Team Chat", u"团队聊天", "communication"},
        {"mail", u"Mail", u"邮件", "communication"},          {"player", u"Music Player", u"音乐播放器", "entertainment"},
        {"notes", u"Notes", u"笔记", "productivity"},         {"reader", u"PDF Reader", u"PDF 阅读器", "learning"},
        {"untyped", u"Unsorted Tool", u"未分类工具", nullptr},
    };
    for (const App& app : apps) {
        if (app.type)
            store.wait(
                commands::AssignUsageType{u"app"_s, QString::fromLatin1(app.key), QString::fromLatin1(app.type)});
    }
    const struct { const char* id; const char16_t* en; const char16_t* zh; const char* type; } devices[] = {
        {"linux-desk", u"workstation", u"工作站", "linux"},
        {"win-laptop", u"ThinkPad", u"笔记本", "windows"},
        {"ios-phone", u"iPhone", u"iPhone", "ios"},
    };
    const QDate today = QDate::currentDate();
    QList<UsageEvent> events;
    for (int day = 40; day >= 0; --day) {
        const QDate date = today.addDays(-day);
        for (int i = 0; i < 60; ++i) {
            const int device = (i + day) % 5 == 0 ? 1 : ((i + day) % 11 == 0 ? 2 : 0);
            const App& app = apps[(i * 7 + day) % std::size(apps)];
            UsageEvent event;
            event.platform = u"linux"_s;
            event.deviceId = QString::fromLatin1(devices[device].id);
            event.deviceName = QString::fromUtf16(zh ? devices[device].zh : devices[device].en);
            event.deviceType = QString::fromLatin1(devices[device].type);
            const bool idle = i % 17 == 9;
            event.category = idle ? u"idle"_s : u"app"_s;
            event.key = idle ? u"idle"_s : QString::fromLatin1(app.key);
            event.appName = idle ? std::nullopt : std::optional(QString::fromUtf16(zh ? app.zh : app.en));
            event.title = event.appName.value_or(QString()) + u" — "_s + (zh ? u"窗口 %1"_s : u"window %1"_s).arg(i);
            event.startTime = date.startOfDay().addSecs(8 * 3600 + i * 720 + (day % 3) * 300);
            event.durationSeconds = 180 + (i * 37 + day * 13) % 420;
            event.endTime = event.startTime.addSecs(event.durationSeconds);
            if (event.startTime > QDateTime::currentDateTime())
                continue;
            events.append(event);
        }
    }
    store.wait(seed::UsageEvents{events});

    const QStringList categories = zh ? QStringList{u"工作"_s, u"学习"_s, u"生活"_s}
                                      : QStringList{u"Work"_s, u"Study"_s, u"Life"_s};
    const QStringList titles = zh ? QStringList{u"撰写季度报告"_s, u"审查代码"_s, u"阅读算法书第四章，并整理笔记与习题答案"_s,
                                                u"背单词"_s, u"计划周末旅行"_s}
                                  : QStringList{u"Write the quarterly report"_s, u"Review pull requests"_s,
                                                u"Read chapter 4 of the algorithms book and write up the exercises"_s,
                                                u"Vocabulary practice"_s, u"Plan the weekend trip"_s};
    for (const QString& title : categories)
        store.wait(commands::CreateCategory{title, clock.now()});
    const QStringList categoryIds = shots::categoryIds(store, categories);
    for (int i = 0; i < titles.size(); ++i) {
        Tasks task;
        task.title = titles[i];
        task.parentId = categoryIds[i < 2 ? 0 : (i < 4 ? 1 : 2)];
        task.createdAt = QDateTime::currentDateTime().addDays(-20 + i);
        const QString id = store.wait(commands::CreateTask{task});
        for (int day = 30; day >= 0; --day) {
            if ((day + i) % 3 == 0)
                continue;
            const QDateTime start = today.addDays(-day).startOfDay().addSecs(9 * 3600 + i * 3000);
            if (start.addSecs(2400) > QDateTime::currentDateTime())
                continue;
            clock.set(start.toMSecsSinceEpoch());
            store.wait(commands::StartTask{id});
            clock.set(start.addSecs(900 + 300 * ((day + i) % 5)).toMSecsSinceEpoch());
            store.wait(commands::StopTask{id});
        }
    }
    clock.set(std::nullopt);
}

} // namespace

bool renderInsightsPages(const QString& folder, const QString& tag)
{
    bool ok = true;
    for (const bool empty : {false, true}) {
        QTemporaryDir scratch;
        SettableClock clock;
        StoreOptions options;
        options.dataFolder = scratch.path();
        ChangeBus bus(clock);
        DatabaseWorker worker(clock, bus, options);
        const bool zh = isZh();
        if (!empty)
            fill(worker, clock, zh);
        // "smallest": what the page gets in the smallest window (1000 × 700 less the rail and the title bar).
        const struct { const char* name; int width; int height; } sizes[] = {
            {"wide", 1280, 800}, {"smallest", 943, 660}, {"medium", 700, 800}, {"narrow", 420, 800}};
        for (const auto& size : sizes) {
            InsightsPage page({worker, clock, bus, standardDateTimePicker()});
            page.resize(size.width, size.height);
            page.show();
            settle(page);
            const QString base = u"%1/insights-%2%3-"_s.arg(folder, empty ? u"empty-"_s : QString(),
                                                            QString::fromLatin1(size.name));
            ok &= saveScreenshot(page, base + u"day-"_s + tag + u".png"_s);
            if (!empty) {
                page.state().toggleIdleDisplay();
                settle(page);
                ok &= saveScreenshot(page, base + u"day-idle-"_s + tag + u".png"_s);
            }
            for (const auto& [scope, name] : {std::pair{InsightsScope::Week, "week"}, {InsightsScope::Month, "month"},
                                              {InsightsScope::Year, "year"}}) {
                if (empty && scope != InsightsScope::Week)
                    continue;
                page.state().switchScope(scope);
                settle(page);
                ok &= saveScreenshot(page, base + QString::fromLatin1(name) + u'-' + tag + u".png"_s);
            }
        }
    }
    return ok;
}

} // namespace orvane
