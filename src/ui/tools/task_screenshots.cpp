// The task page for the screenshot tool: a store with realistic categories, tasks and a month of sessions, shown
// as the table (Overall and one category), the kanban board and the narrow list.
#include "ui/tools/task_screenshots.h"

#include "core/clock.h"
#include "core/change_bus.h"
#include "store/database_worker.h"
#include "ui/kit/overlay.h"
#include "ui/pages/tasks/adaptive_task_page.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/text/language.h"
#include "ui/tools/screenshot_save.h"
#include "ui/tools/screenshot_support.h"
#include "ui/tools/settable_clock.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

void fill(SqliteService& store, SettableClock& clock, bool zh)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct Item {
        const char16_t* en;
        const char16_t* zh;
        int category;
        const char* status;
        bool locked;
    };
    const QStringList categories = zh ? QStringList{u"工作"_s, u"学习"_s, u"生活"_s, u"健身"_s, u"副业项目"_s}
                                      : QStringList{u"Work"_s, u"Study"_s, u"Life"_s, u"Fitness"_s, u"Side project"_s};
    QStringList ids;
    for (int i = 0; i < categories.size(); ++i) {
        clock.set(now.addDays(-30 + i).toMSecsSinceEpoch());
        ids.append(store.tasks().createDailyWithGeneral(categories[i]));
    }
    const Item items[] = {
        {u"Write the quarterly report", u"撰写季度报告", 0, "running", false},
        {u"Review pull requests", u"审查代码合并请求", 0, "pending", false},
        {u"Prepare the team meeting", u"准备团队会议", 0, "paused", false},
        {u"Sign the supplier contract", u"签署供应商合同", 0, "pending", true},
        {u"Read chapter 4 of the algorithms book", u"阅读算法书第四章", 1, "pending", false},
        {u"Vocabulary practice", u"背单词", 1, "completed", false},
        {u"Plan the weekend trip", u"计划周末旅行", 2, "pending", false},
        {u"Pay the electricity bill", u"缴电费", 2, "completed", false},
        {u"Morning run 5 km", u"晨跑五公里", 3, "completed", false},
        {u"Landing page draft", u"落地页草稿", 4, "pending", false},
    };
    int n = 0;
    for (const Item& item : items) {
        clock.set(now.addDays(-20 + n).toMSecsSinceEpoch());
        Tasks task;
        task.title = QString::fromUtf16(zh ? item.zh : item.en);
        task.parentId = ids[item.category];
        task.isLocked = item.locked;
        task.createdAt = clock.now();
        const QString id = store.tasks().insertTask(task);
        // Some sessions over the last days.
        for (int day = 6; day >= 1; --day) {
            if ((n + day) % 3 == 0)
                continue;
            const QDateTime start = now.addSecs(-3600 * (day * 14 + n));
            clock.set(start.toMSecsSinceEpoch());
            store.tasks().startTask(id);
            clock.set(start.addSecs(600 + 420 * ((n * 7 + day) % 9)).toMSecsSinceEpoch());
            store.tasks().stopTask(id);
        }
        clock.set(now.addSecs(-1800 - 300 * n).toMSecsSinceEpoch());
        const QString status = QString::fromLatin1(item.status);
        if (status == u"running"_s || status == u"paused"_s)
            store.tasks().startTask(id);
        clock.set(now.addSecs(-60).toMSecsSinceEpoch());
        if (status == u"paused"_s)
            store.tasks().pauseTask(id);
        if (status == u"completed"_s)
            store.tasks().updateTaskStatus(id, status);
        ++n;
    }
    clock.set(std::nullopt);
}


} // namespace

bool renderTaskPages(const QString& folder, const QString& tag)
{
    QTemporaryDir scratch;
    SettableClock clock;
    StoreOptions options;
    options.dataFolder = scratch.path();
    ChangeBus bus(clock);
    DatabaseWorker store(clock, bus, options);
    const bool zh = isZh();
    store.wait([&clock, zh](SqliteService& s) { fill(s, clock, zh); });
    // Waits for the page's loads before each picture.
    const auto save = [&store](QWidget& widget, const QString& path) {
        shots::settleJobs(store);
        return saveScreenshot(widget, path);
    };
    bool ok = true;
    {
        AdaptiveTaskPage page(store, clock, bus);
        page.resize(1280, 800);
        page.show();
        ok &= save(page, u"%1/tasks-table-%2.png"_s.arg(folder, tag));
        page.resize(920, 700); // a 1000 × 700 window beside the navigation rail
        ok &= save(page, u"%1/tasks-table-920-%2.png"_s.arg(folder, tag));
        page.resize(1280, 800);
        shots::settleJobs(store);
        const SharedSummary first = page.state().taskList().state().value()->first();
        page.actions().editTask(first->task);
        ok &= save(page, u"%1/tasks-edit-dialog-%2.png"_s.arg(folder, tag));
        for (Overlay* overlay : page.findChildren<Overlay*>())
            overlay->finish();
        const QList<Tasks> categories = *page.state().categories().state().value();
        page.state().filter().selectCategory(categories.last().id);
        ok &= save(page, u"%1/tasks-table-category-%2.png"_s.arg(folder, tag));
        page.actions().deleteCategory(categories.first());
        ok &= save(page, u"%1/tasks-delete-category-%2.png"_s.arg(folder, tag));
        for (Overlay* overlay : page.findChildren<Overlay*>())
            overlay->finish();
        page.viewToggle()->click();
        ok &= save(page, u"%1/tasks-kanban-%2.png"_s.arg(folder, tag));
    }
    {
        AdaptiveTaskPage page(store, clock, bus);
        page.resize(420, 800);
        page.show();
        ok &= save(page, u"%1/tasks-narrow-%2.png"_s.arg(folder, tag));
    }
    return ok;
}

} // namespace orvane
