#include "cloud/backend_task_runner.h"
#include "store/commands/task_commands.h"
#include "store/queries/catalogue_query.h"
#include "store/queries/tasks_list_query.h"
#include "store/sql.h"
#include "store/sqlite_service.h"
#include "support/qt_printers.h"
#include "support/store_synthetic_year.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

// Three weeks of the synthetic year.
class CatalogueQueryTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        SyntheticYear::Options options;
        options.firstDay = QDate(2026, 3, 1);
        options.days = 21;
        options.eventsPerDay = 150;
        devices = options.deviceIds;
        SyntheticYear(options).fill(store());
    }

    qint64 liveSeconds(const QString& category, const QString& extra = {}, const QVariantList& values = {})
    {
        return sql::rows(db(),
                         u"SELECT COALESCE(SUM(duration_seconds), 0) AS s FROM usage_events WHERE is_deleted = 0 "
                          "AND category = '"_s
                             + category + u"' AND key IS NOT NULL AND key != ''"_s + extra,
                         values)
            .value(0)
            .value(u"s"_s)
            .toLongLong();
    }

    QStringList devices;
};

TEST_F(CatalogueQueryTest, AccountsForEveryLiveSecondOfTheRangeAndDevice)
{
    const auto total = [](const QList<CatalogueEntry>& entries) {
        qint64 sum = 0;
        for (const CatalogueEntry& entry : entries)
            sum += entry.seconds;
        return sum;
    };
    const CatalogueAnswer all = store().ask<CatalogueAnswer>({});
    ASSERT_FALSE(all.apps.isEmpty());
    ASSERT_FALSE(all.sites.isEmpty());
    EXPECT_EQ(total(all.apps), liveSeconds(u"app"_s));
    EXPECT_EQ(total(all.sites), liveSeconds(u"site"_s));
    EXPECT_TRUE(test::largestFirst(all.apps));
    EXPECT_TRUE(test::largestFirst(all.sites));
    for (const CatalogueEntry& site : all.sites)
        EXPECT_TRUE(site.appName.isEmpty()) << site.key.toStdString();

    const qint64 start = localTime(2026, 3, 8).toMSecsSinceEpoch();
    const qint64 end = localTime(2026, 3, 15).toMSecsSinceEpoch();
    const CatalogueAnswer week = store().ask<CatalogueAnswer>({{start, end, devices[1]}, true, false, true});
    EXPECT_TRUE(week.sites.isEmpty()); // not asked for
    EXPECT_EQ(total(week.apps), liveSeconds(u"app"_s, u" AND device_id = ? AND start_time >= ? AND start_time < ?"_s,
                                            {devices[1], start, end}));
    for (const CatalogueEntry& app : week.apps)
        EXPECT_FALSE(app.type.isEmpty()) << app.key.toStdString();
}

TEST_F(CatalogueQueryTest, ScreenAnswerCarriesNamesTypesAndWhatWasAskedFor)
{
    const CatalogueEntry app = store().ask<CatalogueAnswer>({}).apps.first();
    store().aliases().set(u"app:"_s + app.key, u"Main editor"_s);
    store().usageTypes().setAssignment(u"app"_s, app.key, u"study"_s);
    AppLimitRule rule;
    rule.appKey = app.key;
    rule.dailyLimitMinutes = 30;
    store().limits().upsert(rule);

    const CatalogueScreenAnswer plain = runTask(worker().run(CatalogueScreenQuestion{{}, false, false}));
    EXPECT_TRUE(plain.devices.isEmpty());
    EXPECT_FALSE(plain.limits.has_value());
    EXPECT_EQ(plain.appAliases.value(app.key), u"Main editor"_s);
    EXPECT_EQ(plain.assignments.value(u"app:"_s + app.key), u"study"_s);
    EXPECT_FALSE(plain.usageTypes.isEmpty());
    EXPECT_EQ(plain.usage.apps.first().key, app.key);
    EXPECT_FALSE(plain.usage.apps.first().type.isEmpty());

    const CatalogueScreenAnswer full = runTask(worker().run(CatalogueScreenQuestion{{}, true, true}));
    EXPECT_EQ(full.devices.size(), devices.size());
    ASSERT_TRUE(full.limits.has_value());
    ASSERT_EQ(full.limits->size(), 1);
    EXPECT_EQ(full.limits->first().appKey, app.key);
}

class TasksListQueryTest : public StoreTest {
protected:
    QString addTask(const QString& title, const QString& type = u"todo"_s,
                    const std::optional<QString>& parent = std::nullopt)
    {
        Tasks task;
        task.title = title;
        task.taskType = type;
        task.parentId = parent;
        task.createdAt = clock().now();
        return store().tasks().insertTask(task);
    }
};

TEST_F(TasksListQueryTest, SearchKeysAreMadeForNewTitlesAndReusedForKnownOnes)
{
    addTask(u"  Write Report "_s);
    addTask(u"写报告"_s);
    addTask(u"Known"_s);
    TaskSummaryQuery query;
    query.rangeEnd = clock().now().toMSecsSinceEpoch();
    const TitleSearchKey known{u"kept as given"_s, u"kept"_s};

    const TasksListAnswer answer = runTask(worker().run(TasksListQuestion{query, {{u"Known"_s, known}}}));
    ASSERT_EQ(answer.rows.size(), 3);
    ASSERT_EQ(answer.keys.size(), answer.rows.size());
    for (qsizetype i = 0; i < answer.rows.size(); ++i) {
        const QString& title = answer.rows[i].task.title;
        EXPECT_EQ(answer.keysByTitle.value(title), answer.keys[i]) << title.toStdString();
    }
    EXPECT_EQ(answer.keysByTitle.value(u"Known"_s), known);
    EXPECT_EQ(answer.keysByTitle.value(u"  Write Report "_s).text, u"write report"_s);
    const TitleSearchKey chinese = answer.keysByTitle.value(u"写报告"_s);
    EXPECT_EQ(chinese.text, u"写报告"_s);
    EXPECT_TRUE(chinese.pinyin.contains(u"xie"_s)) << chinese.pinyin.toStdString();
}

TEST_F(TasksListQueryTest, CategoriesWithTheTasksOfOne)
{
    runTask(worker().run(commands::CreateCategory{u"Fitness"_s, clock().now()}));
    runTask(worker().run(commands::CreateCategory{u"Life"_s, clock().now()}));
    const TaskCategoriesAnswer categories = runTask(worker().run(TaskCategoriesQuestion{}));
    QString fitness;
    for (const Tasks& category : categories.categories) {
        if (category.title == u"Fitness"_s)
            fitness = category.id.value_or(QString());
    }
    ASSERT_FALSE(fitness.isEmpty());
    EXPECT_TRUE(categories.tasks.isEmpty());

    addTask(u"Run"_s, u"todo"_s, fitness);
    const TaskCategoriesAnswer answer = runTask(worker().run(TaskCategoriesQuestion{fitness}));
    QStringList titles;
    for (const Tasks& task : answer.tasks) {
        EXPECT_EQ(task.parentId, fitness);
        titles << task.title;
    }
    titles.sort();
    EXPECT_EQ(titles, (QStringList{u"General Fitness"_s, u"Run"_s}));
}

} // namespace
} // namespace orvane::test
