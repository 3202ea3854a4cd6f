// The goals page for the screenshot tool: a store with a few goals and a month of their records. Progress is
// made up from today's records, so that the rings show every colour without the analysis' evaluator.
#include "ui/tools/goal_screenshots.h"

#include "ui/tools/screenshot_save.h"
#include "ui/tools/screenshot_support.h"
#include "ui/tools/seed_jobs.h"

#include "core/clock.h"
#include "store/bound_store.h"
#include "core/change_bus.h"
#include "store/commands/goal_commands.h"
#include "store/database_worker.h"
#include "store/queries/goals_query.h"
#include "ui/kit/overlay.h"
#include "ui/kit/segmented_button.h"
#include "ui/pages/goals/goal_card.h"
#include "ui/pages/goals/goal_dialog.h"
#include "ui/pages/goals/goal_history.h"
#include "ui/pages/goals/goal_sheets.h"
#include "ui/pages/goals/goals_for_home.h"
#include "ui/pages/goals/goals_page.h"
#include "ui/text/language.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void finishOverlays(QWidget& page)
{
    for (Overlay* overlay : page.findChildren<Overlay*>())
        overlay->finish();
    settle();
}

QString fill(DatabaseWorker& store, const Clock& clock, bool zh)
{
    struct Sample {
        const char16_t* en;
        const char16_t* zh;
        const char* type;
        const char* metric;
        qint64 target;
        const char* period;
        qint64 today;
        int streak;
    };
    const Sample samples[] = {
        {u"Deep work on the thesis", u"论文专注写作", "increase", "total", 240, "daily", 180, 4},
        {u"Limit social media to 1 hour daily", u"每天社交媒体不超过1小时", "decrease", "total", 60, "daily", 45, 0},
        {u"Read 30 minutes daily", u"每天阅读30分钟", "increase", "manual", 30, "daily", 10, 3},
        {u"Exercise 3 hours weekly", u"每周运动3小时", "increase", "manual", 180, "weekly", 0, 0},
        {u"Practise the piano every single evening before dinner", u"每天晚饭前练习钢琴，坚持不懈", "increase", "manual", 45, "daily", 50, 12},
    };
    const QDateTime now = clock.now();
    QString first;
    int order = 0;
    for (const Sample& sample : samples) {
        Goal goal;
        goal.title = QString::fromUtf16(zh ? sample.zh : sample.en);
        goal.targetType = QString::fromLatin1(sample.type);
        goal.metricType = QString::fromLatin1(sample.metric);
        goal.targetMinutes = sample.target;
        goal.period = QString::fromLatin1(sample.period);
        goal.currentStreak = sample.streak;
        goal.longestStreak = sample.streak + 5;
        goal.sortOrder = order++;
        goal.createdAt = now.addDays(-40);
        if (goal.metricType == u"total"_s && order == 1)
            goal.description = zh ? u"每天至少专注四小时。"_s : u"At least four focused hours a day."_s;
        const QString id = store.wait(commands::CreateGoal{goal});
        if (first.isEmpty())
            first = id;
        seed::GoalRecords records;
        for (int day = 29; day >= 0; --day) {
            GoalRecord record;
            record.goalId = id;
            record.date = now.date().addDays(-day).startOfDay();
            record.actualMinutes = day == 0 ? sample.today : (sample.target * ((day * 37 + order * 11) % 17)) / 11;
            record.targetMinutes = sample.target;
            record.isAchieved = goal.targetType == u"increase"_s ? record.actualMinutes >= sample.target
                                                                 : record.actualMinutes <= sample.target;
            record.createdAt = now;
            if (day == 0 && sample.today == 0)
                continue;
            records.records.append(record);
        }
        store.wait(records);
    }
    return first;
}

// Each active goal's progress made up from its record of the day.
QCoro::Task<GoalEvaluations> madeUpEvaluation(DatabaseWorker& store, QDateTime at)
{
    GoalEvaluations result;
    GoalsListQuestion all;
    const QList<Goal> goals = (co_await store.run(all)).goals;
    for (const Goal& goal : goals) {
        if (!goal.isActive || !goal.id)
            continue;
        GoalRecordsQuestion question{*goal.id, at.date(), 1};
        const QList<GoalRecord> records = (co_await store.run(std::move(question))).records;
        GoalEvaluation e;
        e.actualMinutes = records.isEmpty() ? 0 : records.first().actualMinutes;
        e.targetMinutes = goal.targetMinutes;
        e.progress = goal.targetMinutes > 0 ? double(e.actualMinutes) / double(goal.targetMinutes) : 0.0;
        e.achieved = goal.isIncrease() ? e.actualMinutes >= goal.targetMinutes : e.actualMinutes <= goal.targetMinutes;
        result.insert(*goal.id, e);
    }
    co_return result;
}

QCoro::Task<QList<GoalSuggestion>> sampleSuggestions()
{
    const bool zh = isZh();
    GoalSuggestion focus;
    focus.title = zh ? u"上午专注工作两小时"_s : u"Two focused hours before noon"_s;
    focus.reason = zh ? u"你上午的编辑器使用时间最长，适合安排深度工作。"_s
                      : u"Your editor time peaks in the morning, the best slot for deep work."_s;
    focus.targetMinutes = 120;
    GoalSuggestion video;
    video.title = zh ? u"视频网站每天不超过45分钟"_s : u"Keep video sites under 45 minutes"_s;
    video.targetType = u"decrease"_s;
    video.targetMinutes = 45;
    video.reason = zh ? u"过去一周视频网站平均每天占用1小时20分钟。"_s
                      : u"Video sites took 1h 20m a day on average last week."_s;
    co_return QList<GoalSuggestion>{focus, video};
}

} // namespace

bool renderGoalPages(const QString& folder, const QString& tag)
{
    QTemporaryDir scratch;
    SystemClock clock;
    StoreOptions options;
    options.dataFolder = scratch.path();
    ChangeBus bus(clock);
    DatabaseWorker store(clock, bus, options);
    // Waits for the pages' loads before each picture.
    const auto save = [&store](QWidget& widget, const QString& path) {
        shots::settleJobs(store);
        return saveScreenshot(widget, path);
    };
    bool ok = true;
    {
        GoalsPage empty({store, clock, makeGoalProviders(store, clock, bus, madeUpEvaluation)});
        empty.resize(1100, 760);
        empty.show();
        ok &= save(empty, u"%1/goals-empty-%2.png"_s.arg(folder, tag));
    }
    const bool zh = isZh();
    const QString first = fill(store, clock, zh);
    const auto goal = [&store](const QString& id) -> std::optional<Goal> {
        for (const Goal& g : store.wait(GoalsListQuestion{}).goals) {
            if (g.id == id)
                return g;
        }
        return std::nullopt;
    };
    GoalsPage page({store, clock, makeGoalProviders(store, clock, bus, madeUpEvaluation), sampleSuggestions});
    page.resize(1100, 760);
    page.show();
    ok &= save(page, u"%1/goals-page-%2.png"_s.arg(folder, tag));
    page.chooseFilter(goals::GoalFilter::Weekly);
    page.chooseFilter(goals::GoalFilter::Achieved);
    ok &= save(page, u"%1/goals-filter-achieved-%2.png"_s.arg(folder, tag));
    page.chooseFilter(goals::GoalFilter::NoMoreThan);
    page.chooseFilter(goals::GoalFilter::Weekly);
    page.chooseFilter(goals::GoalFilter::Achieved);
    ok &= save(page, u"%1/goals-filter-none-%2.png"_s.arg(folder, tag));
    page.chooseFilter(goals::GoalFilter::Achieved);

    const BoundStore shown(store, u"screenshots"_s);
    GoalDialog::show(&page, shown, clock);
    settle();
    ok &= save(page, u"%1/goals-dialog-create-%2.png"_s.arg(folder, tag));
    for (Overlay* overlay : page.findChildren<Overlay*>()) {
        if (auto* dialog = qobject_cast<GoalDialog*>(overlay->content())) {
            dialog->titleField()->setText(isZh() ? u"少玩手机"_s : u"Less phone"_s);
            dialog->chooseMetric(u"app"_s);
        }
    }
    ok &= save(page, u"%1/goals-dialog-missing-item-%2.png"_s.arg(folder, tag));
    finishOverlays(page);
    GoalDialog::show(&page, shown, clock, goal(first));
    ok &= save(page, u"%1/goals-dialog-edit-%2.png"_s.arg(folder, tag));
    finishOverlays(page);

    page.openDetail(first);
    ok &= save(page, u"%1/goals-detail-%2.png"_s.arg(folder, tag));
    finishOverlays(page);
    GoalDetailSheet::showHistory(&page, shown, clock, *goal(first));
    ok &= save(page, u"%1/goals-history-week-%2.png"_s.arg(folder, tag));
    for (GoalHistoryView* view : page.findChildren<GoalHistoryView*>())
        view->tabs()->segment(1)->click();
    ok &= save(page, u"%1/goals-history-month-%2.png"_s.arg(folder, tag));
    finishOverlays(page);
    page.showAiSuggestions();
    ok &= save(page, u"%1/goals-suggestions-%2.png"_s.arg(folder, tag));
    finishOverlays(page);
    GoalTemplateSheet::show(&page, shown, clock);
    ok &= save(page, u"%1/goals-templates-%2.png"_s.arg(folder, tag));
    finishOverlays(page);

    GoalsForHome fromHome(store, clock, page.providers());
    fromHome.setHost(&page);
    fromHome.openGoalsPage();
    ok &= save(page, u"%1/goals-from-home-%2.png"_s.arg(folder, tag));
    finishOverlays(page);

    page.resize(420, 760);
    ok &= save(page, u"%1/goals-narrow-%2.png"_s.arg(folder, tag));
    page.openDetail(first);
    ok &= save(page, u"%1/goals-detail-narrow-%2.png"_s.arg(folder, tag));
    finishOverlays(page);
    return ok;
}

} // namespace orvane
