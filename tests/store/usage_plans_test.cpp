#include "store/queries/ai_reports_query.h"
#include "store/queries/catalogue_query.h"
#include "store/queries/day_events_query.h"
#include "store/queries/home_day_query.h"
#include "store/queries/insights_load_query.h"
#include "store/queries/usage_breakdown_query.h"
#include "store/sql.h"
#include "store/sqlite_service.h"
#include "support/store_synthetic_year.h"
#include "support/store_test.h"

#include <QRegularExpression>

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <set>
#include <string>

using namespace Qt::StringLiterals;

namespace orvane::test {
namespace {

// Statistics as ANALYZE with a sampling limit may leave them: each index of usage_events counted apart, so that
// the table seems smaller than its time index, or start times seem shared by many rows. The rows are loaded in
// order, and the last one of an index over the whole table sets the table's size.
struct AdverseStatistics {
    const char* name;
    std::vector<std::pair<const char*, const char*>> rows; // index (nullptr: the table) and stat
};

const AdverseStatistics kStatistics[] = {
    {"table_counted_smaller_than_its_time_index",
     {{"idx_usage_events_time_device", "775000 1 1 1 1 1 1 1 1 1"},
      {"idx_usage_events_local_updated", "684000 1"},
      {"idx_usage_events_type", "684000 684000"},
      {"sqlite_autoindex_usage_events_1", "261000 1"}}},
    {"start_times_shared_by_many_rows",
     {{"sqlite_autoindex_usage_events_1", "731000 1"},
      {"idx_usage_events_type", "731000 731000"},
      {"idx_usage_events_time_device", "731000 200000 100000 100000 50000 50000 50000 50000 50000 50000"}}},
    {"a_tiny_table", {{"idx_usage_events_time_device", "1000 1 1 1 1 1 1 1 1 1"}, {nullptr, "10"}}},
    {"no_statistics", {}},
};

std::set<std::string>* traced = nullptr;

int collectStatement(unsigned, void*, void* statement, void*)
{
    if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement))) {
        const std::string text(sql);
        if (text.rfind("SELECT", 0) == 0 || text.rfind("WITH", 0) == 0)
            traced->insert(text);
        sqlite3_free(sql);
    }
    return 0;
}

// The names under which a statement reads usage_events: the table's own and its aliases.
QSet<QString> namesOfUsageEvents(const QString& sql)
{
    static const QRegularExpression alias(u"\\busage_events\\s+(?:AS\\s+)?([A-Za-z_]\\w*)"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QSet<QString> keywords{u"where"_s,  u"indexed"_s, u"not"_s,   u"group"_s, u"order"_s,
                                        u"limit"_s,  u"union"_s,   u"join"_s,  u"cross"_s, u"left"_s,
                                        u"inner"_s,  u"on"_s,      u"set"_s,   u"as"_s,    u"when"_s};
    QSet<QString> names{u"usage_events"_s};
    for (auto match = alias.globalMatch(sql); match.hasNext();) {
        const QString name = match.next().captured(1);
        if (!keywords.contains(name.toLower()))
            names.insert(name);
    }
    return names;
}

// Whether a plan line walks the whole of a table named in names, or one of its indexes: "SCAN e USING INDEX i"
// from SQLite 3.36 on, "SCAN TABLE usage_events AS e USING INDEX i" (the table's own name) before.
bool scansOneOf(const QString& detail, const QSet<QString>& names)
{
    const QStringList words = detail.split(u' ', Qt::SkipEmptyParts);
    if (words.value(0) != u"SCAN"_s)
        return false;
    return names.contains(words.value(words.value(1) == u"TABLE"_s ? 2 : 1));
}

// Plan lines that walk the whole of usage_events or of one of its indexes.
QStringList fullScans(SQLite::Database& db, const std::string& sql)
{
    const QSet<QString> names = namesOfUsageEvents(QString::fromStdString(sql));
    QStringList scans;
    SQLite::Statement plan(db, "EXPLAIN QUERY PLAN " + sql);
    while (plan.executeStep()) {
        const QString detail = QString::fromUtf8(plan.getColumn(3).getText());
        if (scansOneOf(detail, names))
            scans << detail;
    }
    return scans;
}

TEST(UsagePlanLines, AWalkOverTheEventsShowsInTheFormsOfEverySqliteVersion)
{
    const QSet<QString> names{u"usage_events"_s, u"e"_s};
    const std::pair<const char16_t*, bool> cases[] = {
        {u"SCAN usage_events", true},
        {u"SCAN TABLE usage_events", true},
        {u"SCAN e USING INDEX idx_usage_events_type", true},
        {u"SCAN TABLE usage_events AS e USING COVERING INDEX idx_usage_events_time_device", true},
        {u"SEARCH e USING INDEX idx_usage_events_time_device (start_time>? AND start_time<?)", false},
        {u"SEARCH TABLE usage_events AS e USING INDEX idx_usage_events_time_device (start_time>?)", false},
        {u"SCAN tasks", false},
        {u"SCAN TABLE tasks AS t", false},
        {u"SCAN SUBQUERY 1", false},
    };
    for (const auto& [detail, walks] : cases)
        EXPECT_EQ(scansOneOf(QString::fromUtf16(detail), names), walks) << QString::fromUtf16(detail).toStdString();
}

// A few days of usage on three devices, tasks with sessions and a goal: every page that reads usage has rows.
class UsagePlans : public StoreTest, public ::testing::WithParamInterface<AdverseStatistics> {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        SyntheticYear::Options options;
        options.firstDay = QDate(2026, 3, 1);
        options.days = 4;
        options.eventsPerDay = 60;
        SyntheticYear(options).fill(store());
        devices = options.deviceIds;
        Tasks task;
        task.title = u"Report"_s;
        task.taskType = u"todo"_s;
        taskId = store().tasks().insertTask(task);
        const qint64 start = localTime(2026, 3, 2, 10).toMSecsSinceEpoch();
        execute(u"INSERT INTO task_sessions (id, task_id, start_time, end_time, duration_seconds, created_at) "
                 "VALUES (?, ?, ?, ?, 1800, ?)"_s,
                {sql::newUuid(), taskId, start, start + 1'800'000, start});

        execute(u"ANALYZE"_s);
        execute(u"DELETE FROM sqlite_stat1 WHERE tbl = 'usage_events'"_s);
        for (const auto& [index, stat] : GetParam().rows)
            execute(u"INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('usage_events', ?, ?)"_s,
                    {index ? QVariant(QString::fromLatin1(index)) : QVariant(), QString::fromLatin1(stat)});
        execute(u"ANALYZE sqlite_schema"_s); // loads the statistics again
    }

    // Every statement that reading each page's answer runs.
    std::set<std::string> pageStatements()
    {
        const qint64 day = localTime(2026, 3, 2).toMSecsSinceEpoch();
        const qint64 nextDay = localTime(2026, 3, 3).toMSecsSinceEpoch();
        const qint64 weekEnd = localTime(2026, 3, 9).toMSecsSinceEpoch();
        const QDate date(2026, 3, 2);
        std::set<std::string> statements;
        traced = &statements;
        sqlite3_trace_v2(db().getHandle(), SQLITE_TRACE_STMT, collectStatement, nullptr);
        store().ask<HomeDayAnswer>({date});
        store().ask<DayEventsAnswer>({date});
        InsightsPeriodQuestion week{day, weekEnd, {}, std::nullopt, std::nullopt, {day, nextDay, weekEnd}};
        store().ask<InsightsLoadAnswer>({InsightsDayQuestion{date, day, nextDay, std::nullopt, std::nullopt}, week});
        InsightsPeriodQuestion oneDevice{day + 3'600'000, nextDay, {devices.first()}, std::nullopt, std::nullopt, {}};
        store().ask<InsightsLoadAnswer>({InsightsDayQuestion{date, day, nextDay, std::nullopt, taskId}, oneDevice});
        InsightsPeriodQuestion ofTask{day, weekEnd, {}, std::nullopt, taskId, {}};
        store().ask<InsightsLoadAnswer>({std::nullopt, ofTask, u"Unknown Device"_s});
        store().ask<UsageBreakdownAnswer>({{day, weekEnd, devices.mid(0, 2), std::nullopt}, true, true});
        store().ask<AiHintsAnswer>({u"2026-03-02"_s});
        for (const CatalogueRange& range : {CatalogueRange{day, std::nullopt, std::nullopt},
                                            CatalogueRange{std::nullopt, std::nullopt, devices.first()},
                                            CatalogueRange{day + 60'000, nextDay, std::nullopt}})
            store().ask<CatalogueScreenAnswer>({range, true, true});
        store().ask<CatalogueSummary>({});
        store().limits().getAppUsageSecondsByKeysForDate(date, {u"code"_s, u"github.com"_s});
        sqlite3_trace_v2(db().getHandle(), 0, nullptr, nullptr);
        traced = nullptr;
        return statements;
    }

    QStringList devices;
    QString taskId;
};

// Whatever the statistics say, no page reads every event: each statement finds its rows through an index.
TEST_P(UsagePlans, NoPageStatementWalksEveryEvent)
{
    int readingEvents = 0;
    for (const std::string& sql : pageStatements()) {
        if (sql.find("usage_events") == std::string::npos)
            continue;
        ++readingEvents;
        const QStringList scans = fullScans(db(), sql);
        EXPECT_TRUE(scans.isEmpty()) << scans.join(u"; "_s).toStdString() << "\n  in: " << sql;
    }
    EXPECT_GT(readingEvents, 10);
}

INSTANTIATE_TEST_SUITE_P(Statistics, UsagePlans, ::testing::ValuesIn(kStatistics),
                         [](const auto& info) { return std::string(info.param.name); });

long long* stepsTaken = nullptr;

int countSteps(unsigned, void*, void* statement, void*)
{
    *stepsTaken += sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
    return 0;
}

class HistoryGrowth : public StoreTest {
protected:
    // The virtual machine steps of the statements that answering takes: the store's work, on any machine.
    long long stepsOf(const std::function<void()>& ask)
    {
        long long steps = 0;
        stepsTaken = &steps;
        sqlite3_trace_v2(db().getHandle(), SQLITE_TRACE_PROFILE, countSteps, nullptr);
        ask();
        sqlite3_trace_v2(db().getHandle(), 0, nullptr, nullptr);
        stepsTaken = nullptr;
        return steps;
    }
};

// The catalogue screen's first load of this month, with its device list, reads this month's days and each
// device's last day: ten times the history before the month leaves its work about the same.
TEST_F(HistoryGrowth, CatalogueOfThisMonthDoesNotReadTheOlderHistory)
{
    SyntheticYear::Options month;
    month.firstDay = QDate(2026, 3, 1);
    month.days = 30;
    month.eventsPerDay = 20;
    SyntheticYear(month).fill(store());
    const CatalogueRange thisMonth{localTime(2026, 3, 1).toMSecsSinceEpoch(), std::nullopt, std::nullopt};
    CatalogueScreenAnswer before;
    const long long onOneMonth = stepsOf([&] { before = store().ask<CatalogueScreenAnswer>({thisMonth, true}); });

    SyntheticYear::Options older = month;
    older.firstDay = month.firstDay.addDays(-300);
    older.days = 299; // a day apart from the month, in any time zone
    SyntheticYear(older).fill(store());
    CatalogueScreenAnswer after;
    const long long onElevenMonths = stepsOf([&] { after = store().ask<CatalogueScreenAnswer>({thisMonth, true}); });

    EXPECT_EQ(after.usage.apps, before.usage.apps);
    EXPECT_EQ(after.usage.sites, before.usage.sites);
    ASSERT_EQ(after.devices.size(), 3);
    ASSERT_EQ(before.devices.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(after.devices[i].deviceId, before.devices[i].deviceId);
        EXPECT_EQ(after.devices[i].lastActive, before.devices[i].lastActive);
    }
    EXPECT_LT(static_cast<double>(onElevenMonths), 1.5 * static_cast<double>(onOneMonth))
        << "steps on one month: " << onOneMonth << ", with ten older months: " << onElevenMonths;
}

} // namespace
} // namespace orvane::test
