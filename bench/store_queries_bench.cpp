// Breakdowns and totals of the insights pages, and today's totals per limit key, on a database holding a
// synthetic year (365 days x 1,000 events, three devices). Prints the query plan of each statement first.
// Then each page's question on the year and on two years (731 days ending on the same day), both files opened
// again as the app opens them (with the statistics it samples then): a page may take at most 2.5 times as long on
// two years as on one.

#include "store/queries/catalogue_query.h"
#include "store/queries/day_events_query.h"
#include "store/queries/home_day_query.h"
#include "store/queries/insights_load_query.h"
#include "store/queries/usage_breakdown_query.h"
#include "core/clock.h"
#include "store/sql.h"
#include "store/sqlite_service.h"
#include "store/store_internals.h"
#include "support/store_synthetic_year.h"
#include "synthetic_year_database.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using orvane::SqliteService;
using orvane::UsageRange;
using orvane::test::SyntheticYear;

using World = orvane::bench::SyntheticYearDatabase;

World* world = nullptr;

enum Scope { Day, Week, Month, Year };

UsageRange rangeOf(int scope)
{
    const QDate first = world->year.options().firstDay;
    const QDate day = first.addDays(200);
    QDate from = day;
    QDate to = day.addDays(1);
    switch (scope) {
    case Week:
        from = day.addDays(1 - day.dayOfWeek());
        to = from.addDays(7);
        break;
    case Month:
        from = QDate(day.year(), day.month(), 1);
        to = from.addMonths(1);
        break;
    case Year:
        from = first;
        to = world->year.lastDay().addDays(1);
        break;
    default:
        break;
    }
    return {from.startOfDay().toMSecsSinceEpoch(), to.startOfDay().toMSecsSinceEpoch(), {}, std::nullopt};
}

const char* scopeName(int scope)
{
    static const char* names[] = {"day", "week", "month", "year"};
    return names[scope];
}

using Query = std::function<qsizetype(const UsageRange&)>;

const std::vector<std::pair<const char*, Query>>& queries()
{
    static const std::vector<std::pair<const char*, Query>> list{
        {"by application", [](const UsageRange& r) { return world->store->ask<orvane::UsageBreakdownAnswer>({r, false, true}).topApps.size(); }},
        {"by site",
         [](const UsageRange& r) {
             return world->store->ask<orvane::CatalogueAnswer>({{r.start, r.end, std::nullopt}, false, true, true}).sites.size();
         }},
        {"by usage type", [](const UsageRange& r) { return world->store->ask<orvane::UsageBreakdownAnswer>({r, true, false}).types.size(); }},
        {"per device",
         [](const UsageRange& r) {
             qsizetype n = 0;
             for (const QString& device : world->year.options().deviceIds) {
                 UsageRange one = r;
                 one.deviceIds = {device};
                 n += world->store->usageTotals().getTotalDuration(one) > 0 ? 1 : 0;
             }
             return n;
         }},
        {"total", [](const UsageRange& r) { return qsizetype(world->store->usageTotals().getTotalDuration(r) > 0); }},
        {"idle", [](const UsageRange& r) { return qsizetype(orvane::StoreInternals::daos(*world->store).usageQueries.getIdleTotalDuration(r) > 0); }},
    };
    return list;
}

void BM_Breakdown(benchmark::State& state)
{
    const auto& [name, query] = queries()[static_cast<size_t>(state.range(0))];
    const UsageRange range = rangeOf(static_cast<int>(state.range(1)));
    qsizetype rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows = query(range));
    state.SetLabel(std::string(name) + ", " + scopeName(static_cast<int>(state.range(1))));
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Breakdown)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), benchmark::CreateDenseRange(Day, Year, 1)})
    ->Unit(benchmark::kMillisecond);

QStringList limitKeys()
{
    // Rule keys with the "www." forms the enforcer adds for websites.
    QStringList keys;
    const orvane::CatalogueAnswer catalogue = world->store->ask<orvane::CatalogueAnswer>({});
    for (const orvane::CatalogueEntry& app : catalogue.apps.mid(0, 10))
        keys << app.key;
    for (const orvane::CatalogueEntry& site : catalogue.sites.mid(0, 10))
        keys << site.key << u"www."_s + site.key;
    return keys;
}

void BM_TodaysTotalsPerLimitKey(benchmark::State& state)
{
    const QStringList keys = limitKeys();
    const QDate today = world->year.options().firstDay.addDays(200);
    for (auto _ : state)
        benchmark::DoNotOptimize(world->store->limits().getAppUsageSecondsByKeysForDate(today, keys));
    state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_TodaysTotalsPerLimitKey)->Unit(benchmark::kMillisecond);

// The device list of the insights page and the catalogue screens. Target: at most 10 ms.
void BM_DeviceOverviews(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world->store->usageTotals().getDeviceOverviews());
    state.SetLabel("device list");
}
BENCHMARK(BM_DeviceOverviews)->Unit(benchmark::kMillisecond);

// The same list from a walk over every event, for comparison.
void BM_DeviceOverviewsByScan(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(orvane::StoreInternals::daos(*world->store).usageQueries.getDeviceOverviewsByScan());
}
BENCHMARK(BM_DeviceOverviewsByScan)->Unit(benchmark::kMillisecond);

// The same history over one year and over two, ending on the same day.
World* twoYears = nullptr;
World* oneYear = nullptr;
constexpr double kTwoYearsTarget = 2.5;

using PageQuestion = std::function<void(SqliteService&)>;

// What each page asks the store, as of the last day of the history.
const std::vector<std::pair<const char*, PageQuestion>>& pageQuestions()
{
    static const QDate today(2025, 12, 31);
    static const auto ms = [](const QDate& day) { return day.startOfDay().toMSecsSinceEpoch(); };
    static const auto week = [](const QDate& first) {
        orvane::InsightsPeriodQuestion period{ms(first), ms(first.addDays(7)), {}, std::nullopt, std::nullopt, {}};
        for (int day = 0; day <= 7; ++day)
            period.trendBoundaries.append(ms(first.addDays(day)));
        return period;
    };
    static const std::vector<std::pair<const char*, PageQuestion>> list{
        {"home, today", [](SqliteService& s) { s.ask<orvane::HomeDayAnswer>({today}); }},
        {"insights, first open (devices, today, this week)",
         [](SqliteService& s) {
             const QDate monday = today.addDays(1 - today.dayOfWeek());
             s.ask<orvane::InsightsLoadAnswer>(
                 {orvane::InsightsDayQuestion{today, ms(today), ms(today.addDays(1)), std::nullopt, std::nullopt}, week(monday)});
         }},
        {"insights, this year",
         [](SqliteService& s) {
             orvane::InsightsPeriodQuestion year{ms(QDate(2025, 1, 1)), ms(QDate(2026, 1, 1)), {}, std::nullopt,
                                                 std::nullopt, {}};
             for (int month = 1; month <= 13; ++month)
                 year.trendBoundaries.append(ms(QDate(2025, 1, 1).addMonths(month - 1)));
             s.ask<orvane::InsightsLoadAnswer>({std::nullopt, year, std::nullopt, QList<orvane::DeviceOverview>{}});
         }},
        {"device list", [](SqliteService& s) { s.usageTotals().getDeviceOverviews(); }},
        {"app catalogue, this month",
         [](SqliteService& s) { s.ask<orvane::CatalogueScreenAnswer>({{ms(QDate(2025, 12, 1)), {}, {}}, true, true}); }},
        {"app catalogue, all", [](SqliteService& s) { s.ask<orvane::CatalogueScreenAnswer>({{}, true, true}); }},
        {"settings, catalogue summary", [](SqliteService& s) { s.ask<orvane::CatalogueSummary>({}); }},
        {"uncategorised apps", [](SqliteService& s) { s.ask<orvane::UncategorizedAppsAnswer>({}); }},
        {"data cleaner, today", [](SqliteService& s) { s.ask<orvane::DayEventsAnswer>({today}); }},
        {"limits, today's seconds per key",
         [](SqliteService& s) {
             s.limits().getAppUsageSecondsByKeysForDate(today, {u"code"_s, u"firefox"_s, u"github.com"_s});
         }},
    };
    return list;
}

void BM_PageOnYears(benchmark::State& state)
{
    const auto& [name, ask] = pageQuestions()[static_cast<size_t>(state.range(0))];
    SqliteService& store = *(state.range(1) == 2 ? twoYears : oneYear)->store;
    for (auto _ : state)
        ask(store);
    state.SetLabel(std::string(name) + (state.range(1) == 2 ? ", two years" : ", one year"));
}
BENCHMARK(BM_PageOnYears)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int64_t>(pageQuestions().size()) - 1, 1), {1, 2}})
    ->Unit(benchmark::kMillisecond);

// Prints the device list's mean against its target, and each page's time on two years against its time on one:
// processor time, which a machine shared with other work leaves as it is, while waiting for a processor does not.
class TargetReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.report_label == "device list") {
                const double ms = run.GetAdjustedRealTime();
                std::printf("device list: %7.2f ms (target 10 ms) %s\n", ms, ms <= 10 ? "ok" : "OVER");
            }
            if (run.run_name.function_name == "BM_PageOnYears")
                m_pageMs[run.report_label] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& page : pageQuestions()) {
            const auto one = m_pageMs.find(std::string(page.first) + ", one year");
            const auto two = m_pageMs.find(std::string(page.first) + ", two years");
            if (one == m_pageMs.end() || two == m_pageMs.end())
                continue;
            const double ratio = two->second / one->second;
            std::printf("%-50s processor time: one year %8.2f ms, two years %8.2f ms: %.2f times (target at most "
                        "%.1f): %s\n",
                        page.first, one->second, two->second, ratio, kTwoYearsTarget,
                        ratio <= kTwoYearsTarget ? "met" : "MISSED");
        }
    }

private:
    std::map<std::string, double> m_pageMs;
};

// Runs every statement once with tracing on and prints the plan SQLite picks for it.
std::set<std::string> traced;

int traceStatement(unsigned, void*, void* statement, void*)
{
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql) {
        const std::string text(sql);
        if (text.rfind("SELECT", 0) == 0)
            traced.insert(text);
        sqlite3_free(sql);
    }
    return 0;
}

void printQueryPlans()
{
    SQLite::Database& db = orvane::StoreInternals::database(*world->store);
    sqlite3_trace_v2(db.getHandle(), SQLITE_TRACE_STMT, traceStatement, nullptr);
    for (const auto& entry : queries()) {
        entry.second(rangeOf(Day));
        entry.second(rangeOf(Year));
    }
    world->store->limits().getAppUsageSecondsByKeysForDate(world->year.options().firstDay.addDays(200), limitKeys());
    sqlite3_trace_v2(db.getHandle(), 0, nullptr, nullptr);
    for (const std::string& sql : traced) {
        std::printf("%.160s...\n", sql.c_str());
        SQLite::Statement plan(db, "EXPLAIN QUERY PLAN " + sql);
        while (plan.executeStep())
            std::printf("    %s\n", plan.getColumn(3).getText());
    }
}

} // namespace

int main(int argc, char** argv)
{
    orvane::bench::isolateBenchmarkProcess();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    World instance;
    world = &instance;
    instance.build();
    instance.reopen();
    printQueryPlans();
    std::printf("database file: %s\n", qPrintable(instance.databasePath()));

    World two(orvane::bench::historyOfDays(731));
    two.build();
    two.reopen();
    std::printf("two years: %s\n", qPrintable(two.databasePath()));
    oneYear = &instance;
    twoYears = &two;

    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
