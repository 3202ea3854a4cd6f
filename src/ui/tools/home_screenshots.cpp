#include "ui/tools/home_screenshots.h"

#include "ui/tools/screenshot_support.h"
#include "ui/tools/seed_jobs.h"

#include "core/clock.h"
#include "core/change_bus.h"
#include "store/commands/task_commands.h"
#include "store/commands/usage_type_commands.h"
#include "store/database_worker.h"
#include "store/queries/usage_types_query.h"
#include "store/store_options.h"
#include "ui/components/generic_timeline.h"
#include "ui/kit/usage_type_color.h"
#include "ui/pages/home/home_goals.h"
#include "ui/pages/home/home_page.h"
#include "ui/text/language.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <tuple>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// A clock that stays where the tool puts it (timers still run on the event loop).
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime now) : m_now(now.toMSecsSinceEpoch()) {}
    qint64 nowMs() const override { return m_now; }
    std::unique_ptr<Timer> createTimer() const override { return SystemClock().createTimer(); }
    void set(const QDateTime& at) { m_now = at.toMSecsSinceEpoch(); }

private:
    qint64 m_now;
};

// A heavy working day: about 1,000 events on three devices, categories and todos with sessions, one task running
// since 15:40, and a few applications without a category.
void fillHomeDay(DatabaseWorker& store, ManualClock& clock, const QDate& day)
{
    struct App {
        const char* key;
        const char* name;
        const char* type;
        const char* title;
    };
    const App apps[] = {{"code", "Code Editor", "work", "home_page.cpp — orvane"},
                        {"konsole", "Terminal", "work", "ninja -C build"},
                        {"firefox", "Firefox", "browsing", "Qt documentation — QDateTime"},
                        {"slack", "Chat", "communication", "#team channel"},
                        {"thunderbird", "Mail", "communication", "Inbox (12)"},
                        {"spotify", "Music", "entertainment", "Daily Mix 2"},
                        {"obsidian", "Notes", "productivity", "Daily note"}};
    for (const App& app : apps)
        store.wait(commands::AssignUsageType{u"app"_s, QString::fromLatin1(app.key), QString::fromLatin1(app.type)});
    const char* devices[][2] = {{"linux-laptop", "laptop"}, {"linux-desk", "desk-pc"}, {"win-studio", "studio"}};
    QRandomGenerator random(42);
    QList<UsageEvent> events;
    for (const auto& device : devices) {
        QDateTime at = day.startOfDay().addSecs(8 * 3600 + random.bounded(1800));
        const QDateTime end = day.startOfDay().addSecs(16 * 3600 + 25 * 60);
        for (int n = 0; at < end && n < 330; ++n) {
            const App& app = apps[random.bounded(int(std::size(apps)))];
            UsageEvent event;
            event.platform = u"linux"_s;
            event.deviceId = QString::fromLatin1(device[0]);
            event.deviceName = QString::fromLatin1(device[1]);
            event.category = u"app"_s;
            event.key = QString::fromLatin1(app.key);
            event.appName = QString::fromUtf8(app.name);
            event.title = QString::fromUtf8(app.title);
            event.startTime = at;
            event.durationSeconds = 40 + random.bounded(80);
            event.endTime = at.addSecs(event.durationSeconds);
            events.append(event);
            at = event.endTime.addSecs(random.bounded(20));
        }
    }
    for (int i = 0; i < 6; ++i) {
        UsageEvent event = events.at(i);
        event.key = u"tool-%1"_s.arg(i);
        event.appName = u"Tool %1"_s.arg(i + 1);
        event.startTime = event.startTime.addSecs(5);
        events.append(event);
    }
    store.setCurrentDeviceId(u"linux-laptop"_s);
    store.wait(seed::UsageEvents{events});

    auto addTask = [&](const QString& title, const std::optional<QString>& parent, const QString& type,
                       int createdHour) {
        Tasks task;
        task.title = title;
        task.taskType = type;
        task.parentId = parent;
        task.createdAt = QDateTime(day.addDays(-1), QTime(createdHour, 0));
        return store.wait(commands::CreateTask{task});
    };
    const bool zh = isZh();
    const QString work = addTask(zh ? u"工作"_s : u"Work"_s, std::nullopt, u"category"_s, 8);
    const QString study = addTask(zh ? u"学习"_s : u"Study"_s, std::nullopt, u"category"_s, 9);
    const QString life = addTask(zh ? u"生活"_s : u"Life"_s, std::nullopt, u"category"_s, 10);
    const QString review = addTask(zh ? u"审阅合并请求 #482"_s : u"Review pull request #482"_s, work, u"todo"_s, 11);
    const QString report = addTask(zh ? u"撰写周报"_s : u"Write the weekly report for the planning meeting"_s, work,
                                   u"todo"_s, 12);
    const QString course = addTask(zh ? u"Qt 课程第 3 章"_s : u"Qt course, chapter 3"_s, study, u"todo"_s, 13);
    addTask(zh ? u"预订牙医"_s : u"Book the dentist"_s, life, u"todo"_s, 14);
    addTask(u"General"_s, work, u"todo"_s, 7);
    const QString done = addTask(zh ? u"发布 1.4 版"_s : u"Release 1.4"_s, work, u"todo"_s, 15);
    auto session = [&](const QString& id, int h1, int m1, int h2, int m2, bool pause = true) {
        clock.set(QDateTime(day, QTime(h1, m1)));
        store.wait(commands::StartTask{id});
        clock.set(QDateTime(day, QTime(h2, m2)));
        if (pause)
            store.wait(commands::PauseTask{id});
    };
    session(review, 8, 40, 10, 15);
    session(course, 10, 30, 11, 45);
    session(done, 13, 0, 14, 20);
    store.wait(commands::SetTaskStatus{done, u"completed"_s});
    session(report, 15, 40, 16, 30, false);
}

// Goals as the goals page's providers would give them.
class ShownGoals final : public HomeGoals {
public:
    explicit ShownGoals(bool any)
    {
        QList<Goal> goals;
        if (any) {
            const bool zh = isZh();
            goals = {goal(u"g1"_s, zh ? u"每天专注编程 2 小时"_s : u"Deep work two hours a day"_s, 4),
                     goal(u"g2"_s, zh ? u"少看视频"_s : u"Less video"_s, 0),
                     goal(u"g3"_s, zh ? u"每周学习"_s : u"Weekly learning"_s, 12),
                     goal(u"g4"_s, zh ? u"新目标"_s : u"New goal"_s, 0)};
            m_progress = QHash<QString, GoalStanding>{{u"g1"_s, {0.72, false}}, {u"g2"_s, {1.3, false}},
                                                      {u"g3"_s, {1.0, true}}};
        }
        m_goals.toData(goals);
    }
    const AsyncState<QList<Goal>>& goals() const override { return m_goals; }
    std::optional<QHash<QString, GoalStanding>> progress() const override { return m_progress; }
    void openGoalsPage() override {}
    void openGoalDetail(const Goal&, const std::optional<GoalStanding>&) override {}

private:
    static Goal goal(const QString& id, const QString& title, qint64 streak)
    {
        Goal g;
        g.id = id;
        g.title = title;
        g.currentStreak = streak;
        return g;
    }
    AsyncState<QList<Goal>> m_goals;
    std::optional<QHash<QString, GoalStanding>> m_progress = QHash<QString, GoalStanding>{};
};

} // namespace

bool renderHomePages(const QString& folder, const QString& tag, UsageAggregator& aggregator,
                     const ScreenshotSaver& save)
{
    const QDate day(2026, 3, 10);
    ManualClock clock(QDateTime(day, QTime(16, 30)));
    ChangeBus bus(clock);
    bool ok = true;
    for (const bool heavy : {false, true}) {
        QTemporaryDir data;
        StoreOptions options;
        options.dataFolder = data.path();
        DatabaseWorker store(clock, bus, options);
        if (heavy)
            fillHomeDay(store, clock, day);
        clock.set(QDateTime(day, QTime(16, 30)));
        bool paused = false;
        // The category colours as the app's category colour state reads them.
        const CategoryColorSource colors = [&store]() -> QCoro::Task<QHash<QString, QColor>> {
            const QList<UsageType> types = (co_await store.run(UsageTypesQuestion{})).types;
            QHash<QString, QColor> map;
            for (const UsageType& type : types)
                map.insert(type.id, parseUsageTypeColor(type.color));
            co_return map;
        };
        for (const auto& [name, width, height] : {std::tuple{"wide", 1280, 800}, std::tuple{"minimum", 1000, 700},
                                                  std::tuple{"narrow", 600, 900}}) {
            HomePage page({store, clock, bus, aggregator, paused, {}, []() -> QCoro::Task<> { co_return; },
                           [] {}, [heavy] { return std::make_shared<ShownGoals>(heavy); }, colors});
            page.resize(width, height);
            page.show();
            shots::settleJobs(store);
            page.timeline()->scrollArea()->verticalScrollBar()->setValue(7 * 60);
            ok &= save(page, u"%1/home-%2-%3-%4.png"_s.arg(folder, heavy ? u"heavy"_s : u"empty"_s,
                                                          QString::fromLatin1(name), tag));
        }
    }
    return ok;
}

} // namespace orvane
