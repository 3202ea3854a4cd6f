// The app catalogue of the limits and app management screens on the synthetic year, topped up so that its last
// 30 days hold 400 distinct applications and 1,500 websites: loading the catalogue for those 30 days (target: at
// most 50 ms) and one keystroke of filtering and searching the loaded websites (target: at most 5 ms).

#include "synthetic_year_database.h"

#include "support/test_environment.h"
#include "ui/pages/settings/apps/catalogue.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

namespace {

using namespace Qt::StringLiterals;
using namespace orvane::settings;

constexpr int kApps = 400;
constexpr int kSites = 1500;

orvane::bench::SyntheticYearDatabase* database = nullptr;
qint64 rangeStart = 0;
QList<AppManagementItem> sites;

// Adds events of new keys in the range until it holds the wanted number of distinct applications and websites.
void topUp()
{
    orvane::SqliteService& store = *database->store;
    const QDateTime first = database->year.lastDay().addDays(-29).startOfDay();
    rangeStart = first.toMSecsSinceEpoch();
    const orvane::CatalogueRange range{rangeStart, std::nullopt, std::nullopt};
    const auto have = [&](bool site) {
        const orvane::CatalogueAnswer catalogue = store.ask<orvane::CatalogueAnswer>({range, !site, site});
        return static_cast<int>(site ? catalogue.sites.size() : catalogue.apps.size());
    };
    QList<orvane::UsageEvent> events;
    const QStringList words{u"editor"_s, u"浏览器"_s, u"notes"_s, u"音乐"_s, u"terminal"_s, u"game"_s};
    for (const bool site : {false, true}) {
        const int missing = (site ? kSites : kApps) - have(site);
        for (int i = 0; i < missing; ++i) {
            orvane::UsageEvent e;
            e.platform = u"linux"_s;
            e.deviceId = database->year.options().deviceIds.at(i % 3);
            e.category = site ? u"site"_s : u"app"_s;
            e.key = site ? u"site-%1.example.com"_s.arg(i) : u"bench-app-%1"_s.arg(i);
            if (!site)
                e.appName = words[i % words.size()] + u' ' + QString::number(i);
            e.startTime = first.addSecs(3600 * 9 + 37 * i);
            e.durationSeconds = 30 + i % 600;
            e.endTime = e.startTime.addSecs(e.durationSeconds);
            events.append(e);
        }
    }
    store.usageEvents().insertEvents(events);
    for (int i = 0; i < 300; ++i)
        store.aliases().set(u"site:site-%1.example.com"_s.arg(i), u"网站 %1"_s.arg(i));
    std::printf("%d applications and %d websites in the last 30 days\n", have(false), have(true));
}

// A reload for the 30-day range (a range, device or write reload; the device list is read once per screen).
void BM_LoadCatalogue30Days(benchmark::State& state)
{
    CatalogueSnapshot snapshot;
    for (auto _ : state)
        snapshot = catalogueSnapshot(database->store->ask<orvane::CatalogueScreenAnswer>({{rangeStart, std::nullopt, std::nullopt}, false}),
                                     QDateTime::currentDateTime());
    sites = snapshot.siteItems;
    state.counters["apps"] = static_cast<double>(snapshot.appItems.size());
    state.counters["sites"] = static_cast<double>(snapshot.siteItems.size());
}
BENCHMARK(BM_LoadCatalogue30Days)->Unit(benchmark::kMillisecond);

// The first load of a screen, with the device list.
void BM_OpenCatalogue30Days(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogueSnapshot(
            database->store->ask<orvane::CatalogueScreenAnswer>({{rangeStart, std::nullopt, std::nullopt}}),
            QDateTime::currentDateTime()));
}
BENCHMARK(BM_OpenCatalogue30Days)->Unit(benchmark::kMillisecond);

void BM_FilterAndSearchKeystroke(benchmark::State& state)
{
    const QStringList keystrokes{u"w"_s, u"wa"_s, u"wan"_s, u"wang"_s, u"wangz"_s, u"s"_s, u"si"_s, u"sit"_s};
    int next = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        QList<AppManagementItem> kept;
        for (const AppManagementItem& item : sites) {
            if (keeps(AppStatusFilter::All, item))
                kept.append(item);
        }
        found = searchAndSort(kept, keystrokes[next++ % keystrokes.size()], MappingSort::Name).size();
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FilterAndSearchKeystroke)->Unit(benchmark::kMillisecond);

class TargetReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double ms = run.GetAdjustedRealTime();
            const std::string name = run.benchmark_name();
            if (name.find("LoadCatalogue30Days") != std::string::npos)
                std::printf("  -> catalogue load, 30 days: %.2f ms (target <= 50 ms)\n", ms);
            else if (name.find("OpenCatalogue30Days") != std::string::npos)
                std::printf("  -> first load of a screen, with the device list: %.2f ms\n", ms);
            else if (name.find("FilterAndSearchKeystroke") != std::string::npos)
                std::printf("  -> one filter or search keystroke: %.3f ms (target <= 5 ms)\n", ms);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    orvane::test::isolateHome();
    qputenv("TZ", "Europe/Berlin"); // ranges start at local midnight: a zone that is not UTC
    tzset();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    orvane::bench::SyntheticYearDatabase instance;
    database = &instance;
    instance.build();
    topUp();
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
