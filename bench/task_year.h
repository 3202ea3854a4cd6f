#pragma once

#include "store/sqlite_service.h"
#include "support/fake_clock.h"

#include <QDate>
#include <QStringList>

#include <random>

namespace orvane::bench {

using namespace Qt::StringLiterals;

// A heavy task list: 2,000 tasks (or `taskCount`) (Chinese and English titles, every seventh completed) over 12 daily categories,
// a year of work sessions from 2025-03-01 (40 a day on random tasks, through the store's own start and stop,
// with the fake clock moved along), and three tasks still running at 2026-03-01 09:00, where the clock is left.
struct TaskYear {
    static constexpr int kCategories = 12;
    static constexpr int kTasks = 2000;
    static constexpr int kSessionsPerDay = 40;

    int taskCount = kTasks;
    QStringList categories;
    QStringList tasks;
    qint64 sessions = 0;

    void fill(SqliteService& store, test::FakeClock& clock)
    {
        const QStringList categoryNames{u"工作"_s, u"学习"_s, u"生活"_s, u"健身"_s, u"阅读"_s, u"Work"_s,
                                        u"Study"_s, u"Life"_s, u"Side project"_s, u"Family"_s, u"Finance"_s, u"Travel"_s};
        const QStringList words{u"写周报"_s, u"整理笔记"_s, u"Review pull request"_s, u"准备会议"_s, u"Plan sprint"_s,
                                u"背单词"_s, u"Read chapter"_s, u"跑步"_s, u"Call supplier"_s, u"修复缺陷"_s};
        clock.setNow(QDate(2026, 1, 1).startOfDay().toMSecsSinceEpoch());
        for (const QString& name : categoryNames)
            categories.append(store.tasks().createDailyWithGeneral(name));
        for (int i = 0; i < taskCount; ++i) {
            Tasks task;
            task.title = words[i % words.size()] + u' ' + QString::number(i);
            task.parentId = categories[i % kCategories];
            task.status = i % 7 == 0 ? u"completed"_s : u"pending"_s;
            task.createdAt = clock.now().addSecs(-i * 60);
            tasks.append(store.tasks().insertTask(task));
        }
        std::mt19937 random(7);
        for (int day = 0; day < 365; ++day) {
            clock.setNow(QDate(2025, 3, 1).addDays(day).startOfDay().addSecs(8 * 3600).toMSecsSinceEpoch());
            for (int s = 0; s < kSessionsPerDay; ++s) {
                const QString& id = tasks[random() % tasks.size()];
                store.tasks().startTask(id);
                clock.setNow(clock.nowMs() + (60 + random() % 900) * 1000);
                store.tasks().stopTask(id);
                ++sessions;
            }
        }
        clock.setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0)).toMSecsSinceEpoch());
        for (int i = 1; i <= 3; ++i)
            store.tasks().startTask(tasks[i * 100]);
    }
};

} // namespace orvane::bench
