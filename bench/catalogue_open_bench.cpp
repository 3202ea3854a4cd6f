// Opening the app catalogue from Settings with a click on "Manage Apps", in the app's shell at 1000 x 700 with
// the application's theme, the database on its worker as the app runs it, on the synthetic year and on two years
// (731 days ending on the same day), each in a process of its own (the first open in a process also loads Qt's
// image plugins), with the clock on the history's last afternoon. The click is a press held 0.11 s, as in the
// measurement that found the open slow, and its release, which opens the catalogue. For each of three opens: the
// time from the press until the catalogue's rows are laid out and painted (not its progress indicator), also from
// the release, split into the release (the dialog made and opened), the load with the drawing of its rows, and the
// painting; the longest stall of the interface; and the processor time the process and its interface thread used
// (which a machine busy with other work changes less than the seconds). Target: at most 0.3 s from the press, for
// the slowest open. Then the store's part alone: the screen's question asked of the worker directly.
// Run under scripts/with-xvfb with QT_QPA_PLATFORM=xcb it paints as on a desktop.
//
// ORVANE_BENCH_DAYS=<days> measures only that history. ORVANE_CATALOGUE_DATABASES=<folder> keeps each built
// history there and runs every time on a copy of it.

#include "core/spawn.h"
#include "stall_measure.h"
#include "store/queries/catalogue_query.h"
#include "support/fake_clock.h"
#include "support/test_app_context.h"
#include "synthetic_year_database.h"
#include "ui/kit/overlay.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/pages/settings/apps/app_management_view.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/shell/app_shell.h"
#include "ui/style/app_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;
using namespace orvane;

constexpr double kOpenTargetS = 0.3;
constexpr int kOpens = 3;
constexpr qint64 kPressHeldMs = 110; // as long as the press of the click that found the open slow

// Runs the interface until the worker has had nothing queued for three polls at least 20 ms apart.
void settle(DatabaseWorker& worker)
{
    int quiet = 0;
    QElapsedTimer since;
    since.start();
    while (quiet < 3) {
        QTest::qWait(5);
        if (worker.pendingJobs() > 0) {
            quiet = 0;
        } else if (quiet == 0 || since.hasExpired(20)) {
            since.restart();
            ++quiet;
        }
    }
}

QAbstractButton* manageAppsButton(QWidget& page)
{
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (button->text() == u"Manage Apps"_s)
            return button;
    }
    throw std::runtime_error("Settings shows no \"Manage Apps\" button");
}

// The catalogue shown with its rows: loaded, and the list has made row widgets.
bool rowsShown(settings::AppManagementView& view)
{
    if (view.data().isLoading())
        return false;
    auto* list = view.listContent()->findChild<VirtualRowList*>();
    return list && !list->rowWidgets().isEmpty();
}

// Notes when the widget is painted.
struct PaintWatch final : QObject {
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
    bool painted = false;
};

double cpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Opens the catalogue, waits for its rows, closes it again; the seconds from the press until the rows were shown.
double openCatalogue(QWidget& window, QWidget& page, DatabaseWorker& worker, int round, int days)
{
    QAbstractButton* button = manageAppsButton(page);
    double releaseS = 0, clickS = 0, rowsMadeS = 0, shownS = 0, interfaceCpuS = 0, processCpuS = 0;
    const bench::CaseFigures figures = bench::measure(
        [&] {
            const double interfaceCpuAtClick = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            const double processCpuAtClick = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            QElapsedTimer sinceClick;
            sinceClick.start();
            QTest::mousePress(button, Qt::LeftButton);
            QEventLoop holding;
            QTimer::singleShot(kPressHeldMs, &holding, &QEventLoop::quit);
            holding.exec();
            releaseS = static_cast<double>(sinceClick.nsecsElapsed()) / 1e9;
            QTest::mouseRelease(button, Qt::LeftButton);
            clickS = static_cast<double>(sinceClick.nsecsElapsed()) / 1e9 - releaseS;
            auto* view = window.findChild<settings::AppManagementView*>();
            if (!view || !view->data().isLoading())
                throw std::runtime_error("the click opened no catalogue");
            // Told once the loaded lists have been drawn into rows.
            QObject::connect(&view->data(), &settings::CatalogueData::loadFinished, view, [&rowsMadeS, sinceClick] {
                rowsMadeS = static_cast<double>(sinceClick.nsecsElapsed()) / 1e9;
            });
            while (!rowsShown(*view))
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // Shown: the first row painted, when the window paints next, as it does in the app.
            PaintWatch firstRow(*view->listContent()->findChild<VirtualRowList*>()->widgetAt(0));
            while (!firstRow.painted)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            shownS = static_cast<double>(sinceClick.nsecsElapsed()) / 1e9;
            interfaceCpuS = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - interfaceCpuAtClick;
            processCpuS = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpuAtClick;
        },
        [] { return true; });
    std::printf("%3d days, open %d: rows shown %.3f s after the press (<= %.1f: %s), %.3f s after the release: the "
                "release took %.3f s, loaded and rows made %.3f s after it, painted %.3f s later; worst stall %lld ms; "
                "processor time %.3f s, of it the interface thread %.3f s\n",
                days, round, shownS, kOpenTargetS, shownS <= kOpenTargetS ? "met" : "MISSED", shownS - releaseS,
                clickS, rowsMadeS - releaseS, shownS - rowsMadeS, static_cast<long long>(figures.stallMs), processCpuS,
                interfaceCpuS);
    std::fflush(stdout);
    for (Overlay* overlay : window.findChildren<Overlay*>())
        overlay->finish();
    settle(worker);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed catalogue is gone
    if (window.findChild<settings::AppManagementView*>())
        throw std::runtime_error("the closed catalogue is still there");
    return shownS;
}

// The store's part alone: the question of the screen's first load (this month, with the devices) on the worker.
double storeSeconds(DatabaseWorker& worker, const Clock& clock)
{
    const CatalogueRange thisMonth{settings::timeRangeStartMs(settings::TimeRange::Month, clock.now()),
                                   std::nullopt, std::nullopt};
    QElapsedTimer asking;
    bool answered = false;
    auto ask = [&]() -> QCoro::Task<> {
        asking.start();
        co_await worker.run(CatalogueScreenQuestion{thisMonth, true, false});
        answered = true;
    };
    spawn(ask(), u"bench_catalogue_question"_s);
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return static_cast<double>(asking.nsecsElapsed()) / 1e9;
}

void measureHistory(int days, int argc, char** argv)
{
    bench::SyntheticYearDatabase year(bench::historyOfDays(days));
    const QString keptFolder = qEnvironmentVariable("ORVANE_CATALOGUE_DATABASES");
    const QString kept = keptFolder + u"/%1-days.db"_s.arg(days);
    if (keptFolder.isEmpty() || !QFile::exists(kept)) {
        year.buildInChildProcess();
        if (!keptFolder.isEmpty() && !(QDir().mkpath(keptFolder) && QFile::copy(year.databasePath(), kept)))
            throw std::runtime_error("the built history cannot be kept");
    } else if (!QFile::copy(kept, year.databasePath())) {
        throw std::runtime_error("the kept history cannot be copied");
    }

    QApplication app(argc, argv);
    AppTheme::apply(app, false);
    const QDate lastDay = year.year.lastDay();
    test::FakeClock clock(QDateTime(lastDay, QTime(15, 0)));
    ChangeBus bus(clock);
    DatabaseWorker worker(clock, bus, bench::storeOptionsIn(year.folder.path()));
    worker.setCurrentDeviceId(year.year.options().deviceIds.first());
    test::TestAppContext context(clock, worker, year.folder.path());

    QWidget window;
    window.resize(1000, 700);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* shell = new AppShell(&window);
    layout->addWidget(shell);
    for (const ShellDestination& d : shellDestinations())
        shell->setPageFactory(d.page, destinationPageFactory(d.page, context.context()));
    window.show();
    shell->selectDestination(static_cast<int>(ShellPage::Settings));
    settle(worker);
    auto* page = qobject_cast<settings::SettingsPage*>(shell->currentPage());
    if (!page)
        throw std::runtime_error("no Settings page");
    page->tocEntry(u"app-management"_s)->click();
    QTest::qWait(400); // the jump's scroll animation takes 300 ms
    settle(worker);

    double slowest = 0;
    for (int round = 1; round <= kOpens; ++round)
        slowest = std::max(slowest, openCatalogue(window, *page, worker, round, days));
    for (int round = 1; round <= kOpens; ++round)
        std::printf("%3d days: the store's answer alone took %.3f s\n", days, storeSeconds(worker, clock));
    std::printf("%3d days: the catalogue showed its rows at worst %.3f s after the press (target <= %.1f s): %s\n\n",
                days, slowest, kOpenTargetS, slowest <= kOpenTargetS ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    bench::isolateBenchmarkProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QList<int> histories{365, 731};
    if (qEnvironmentVariableIsSet("ORVANE_BENCH_DAYS"))
        histories = {qEnvironmentVariableIntValue("ORVANE_BENCH_DAYS")};
    int failures = 0;
    for (const int days : histories) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            int status = 0;
            try {
                measureHistory(days, argc, argv);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%d days: %s\n", days, e.what());
                status = 1;
            }
            std::fflush(stdout);
            _exit(status);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
