// The interface thread during the everyday actions of a heavy user, in the app's shell at 1000 x 700 with the
// application's theme, over the synthetic year with 2,000 tasks and a year of their sessions, the database on its
// worker as the app runs it: opening Settings, jumping between its sections and opening the app catalogue (twice:
// the first open in a process also loads Qt's image plugins), exporting everything and importing a file of 2,000
// new tasks from Settings › Data, opening Tasks and switching between the table and the board, starting a task
// from Home, and switching the theme with the title bar's button (through its accessible Press, as a screen
// reader does) with each page shown. For each: the longest stall of the interface (the worst lateness of a 10 ms
// timer, target at most 50 ms), when it came, the most processor time the interface thread used within one such
// gap (busy: a stall far above it was the thread waiting for a processor on a loaded machine), and the time until
// the page had settled; for page opens also when the page was first laid out and painted (target 0.3 s from the
// click); for theme switches also how long the Press took to return and how much of that was the interface
// thread's processor time (the steadier figure on a shared machine).
//
// ORVANE_STALLS_DATABASE=<folder> keeps the built database there and runs every time on a copy of it.
// ORVANE_STALLS_ONLY=<word> measures only the cases whose name contains the word (the others still run).
// ORVANE_STALLS_SHOT=<file.png> saves the window with an export running.

#include "analysis/transfer/data_export_service.h"
#include "core/spawn.h"
#include "stall_measure.h"
#include "store/sql.h"
#include "support/fake_clock.h"
#include "support/test_app_context.h"
#include "synthetic_year_database.h"
#include "task_year.h"
#include "ui/kit/accessible_click.h"
#include "ui/kit/overlay.h"
#include "ui/pages/home/task_action_card.h"
#include "ui/pages/settings/data/data_management_section.h"
#include "ui/pages/settings/data/job_progress_view.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/pages/tasks/adaptive_task_page.h"
#include "ui/pages/tasks/task_page_state.h"
#include "ui/providers/theme_mode_notifier.h"
#include "ui/shell/app_shell.h"
#include "ui/shell/full_app_bar.h"
#include "ui/style/app_theme.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace Qt::StringLiterals;
using namespace orvane;

constexpr qint64 kStallTargetMs = 50;
constexpr double kPageOpenTargetS = 0.3;

bool wanted(const std::string& name)
{
    const QString only = qEnvironmentVariable("ORVANE_STALLS_ONLY");
    return only.isEmpty() || QString::fromStdString(name).contains(only, Qt::CaseInsensitive);
}

// pageShownS: for a page open, when the page was first laid out and painted after the click.
void print(const std::string& name, const bench::CaseFigures& figures, std::optional<double> pageShownS)
{
    std::printf("%-48s stall %4lld ms (<= %lld: %s; at %.2f s; busy %3lld ms)  settled after %6.2f s", name.c_str(),
                static_cast<long long>(figures.stallMs), static_cast<long long>(kStallTargetMs),
                figures.stallMs <= kStallTargetMs ? "met" : "MISSED", static_cast<double>(figures.stallAtMs) / 1000.0,
                static_cast<long long>(figures.busyMs), figures.seconds);
    if (pageShownS)
        std::printf("  shown after %.2f s (<= %.1f: %s)", *pageShownS, kPageOpenTargetS,
                    *pageShownS <= kPageOpenTargetS ? "met" : "MISSED");
    std::printf("\n");
    std::fflush(stdout);
}

// True once the worker has had nothing queued for three polls in a row at least 20 ms apart, with the events of
// the interface handled in between: what the action started has loaded and been shown.
std::function<bool()> settledOn(DatabaseWorker& worker)
{
    auto quiet = std::make_shared<int>(0);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    return [&worker, quiet, since] {
        if (worker.pendingJobs() > 0) {
            *quiet = 0;
            return false;
        }
        if (*quiet > 0 && !since->hasExpired(20))
            return false;
        since->restart();
        return ++*quiet >= 3;
    };
}

// Waits until nothing more is loading, outside any measurement. What was left for deletion (a page the shell
// left) goes as the app's event loop would delete it: processEvents alone never does.
void settle(DatabaseWorker& worker)
{
    auto settled = settledOn(worker);
    while (!settled())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void runCase(const std::string& name, DatabaseWorker& worker, const std::function<void()>& start,
             const std::function<bool()>& done = {}, bool pageOpen = false)
{
    if (!wanted(name)) { // still done, for the cases after it
        start();
        settle(worker);
        return;
    }
    auto settled = settledOn(worker);
    std::optional<double> shownS;
    QElapsedTimer sinceClick;
    const auto startAndShow = [&] {
        sinceClick.start();
        start();
        if (!pageOpen)
            return;
        // What the window shows first: the page laid out and painted at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->repaint();
        }
        shownS = static_cast<double>(sinceClick.nsecsElapsed()) / 1e9;
    };
    // What the case left for deletion goes while it is measured, as the app's event loop deletes it.
    const auto finished = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return (!done || done()) && settled();
    };
    print(name, bench::measure(startAndShow, finished), shownS);
}

// A file of 2,000 tasks that the store does not hold yet, in the categories it has: the exported task table with
// each task under a new id.
QString newTasksFile(DatabaseWorker& worker, const Clock& clock, const QString& folder)
{
    auto job = [clock = &clock, folder](SqliteService& store) {
        return DataExportService(store, *clock, folder).exportData({ExportDataType::Tasks}, ExportFormat::Json).path;
    };
    QString exported;
    bool finished = false;
    auto run = [&]() -> QCoro::Task<> {
        exported = co_await worker.run(std::move(job));
        finished = true;
    };
    spawn(run(), u"bench_export_tasks"_s);
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QFile in(exported);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("the exported tasks cannot be read");
    QJsonObject document = QJsonDocument::fromJson(in.readAll()).object();
    QJsonObject tables = document.value(u"tables"_s).toObject();
    QJsonArray tasks;
    for (const QJsonValue& value : tables.value(u"tasks"_s).toArray()) {
        QJsonObject task = value.toObject();
        if (task.value(u"task_type"_s).toString() == u"todo"_s && tasks.size() < bench::TaskYear::kTasks) {
            task.insert(u"id"_s, sql::newUuid());
            task.insert(u"title"_s, task.value(u"title"_s).toString() + u" (imported)"_s);
            task.insert(u"status"_s, u"pending"_s);
            task.remove(u"last_resume_time"_s);
            tasks.append(task);
        }
    }
    QJsonObject onlyTasks;
    onlyTasks.insert(u"tasks"_s, tasks);
    document.insert(u"tables"_s, onlyTasks);
    const QString path = folder + u"/new_tasks.json"_s;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(document).toJson(QJsonDocument::Compact)) < 0)
        throw std::runtime_error("the import file cannot be written");
    std::printf("  import file: %lld new tasks\n", static_cast<long long>(tasks.size()));
    return path;
}

QAbstractButton* overlayButton(QWidget& window, const QString& name)
{
    for (Overlay* overlay : window.findChildren<Overlay*>()) {
        if (QAbstractButton* button = overlay->findChild<QAbstractButton*>(name); button && !overlay->isFinished())
            return button;
    }
    return nullptr;
}

void settingsCases(AppShell& shell, DatabaseWorker& worker, const Clock& clock, const QString& folder)
{
    const int settingsIndex = static_cast<int>(ShellPage::Settings);
    runCase("open Settings", worker, [&] { shell.selectDestination(settingsIndex); }, {}, true);
    auto* page = qobject_cast<settings::SettingsPage*>(shell.currentPage());
    if (!page)
        return;
    for (const char* id : {"data", "appearance", "feedback", "sync", "app-management", "account", "limits"}) {
        QElapsedTimer sinceJump;
        runCase(std::string("Settings: jump to ") + id, worker,
                [&] {
                    sinceJump.start();
                    page->tocEntry(QString::fromLatin1(id))->click();
                },
                [&] { return sinceJump.hasExpired(400); }); // the scroll animation takes 300 ms
    }

    for (int round = 1; round <= 2; ++round) {
        runCase("Settings: open the app catalogue, round " + std::to_string(round), worker,
                [&] {
                    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
                        if (button->text() == u"Manage Apps"_s) {
                            button->click();
                            return;
                        }
                    }
                },
                {}, true);
        for (Overlay* overlay : shell.window()->findChildren<Overlay*>())
            overlay->finish();
        settle(worker);
    }

    auto* data = page->findChild<DataManagementSection*>();
    page->tocEntry(u"data"_s)->click();
    settle(worker);
    runCase("Settings › Data: export everything (JSON)", worker,
            [&] { data->findChild<QAbstractButton*>(u"export"_s)->click(); },
            [&] { return !data->exportProgress()->isWatching(); });
    // ORVANE_STALLS_SHOT=<file.png>: the window with an export running (its progress line and Cancel), for
    // looking at.
    if (const QString shot = qEnvironmentVariable("ORVANE_STALLS_SHOT"); !shot.isEmpty()) {
        data->findChild<QAbstractButton*>(u"export"_s)->click();
        QElapsedTimer running;
        running.start();
        while (!running.hasExpired(800))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::printf("  %s %s\n", shot.toUtf8().constData(), shell.window()->grab().save(shot) ? "saved" : "not saved");
        data->exportProgress()->findChild<QAbstractButton*>(u"cancelJob"_s)->click();
        while (data->exportProgress()->isWatching())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The file is made only when the case is measured: making it takes a while.
    const std::string importCase = "Settings › Data: import 2,000 tasks (merge)";
    if (!wanted(importCase))
        return;
    data->setImportFile(newTasksFile(worker, clock, folder));
    runCase(importCase, worker,
            [&] {
                data->findChild<QAbstractButton*>(u"startImport"_s)->click();
                while (!overlayButton(*shell.window(), u"confirm"_s))
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                overlayButton(*shell.window(), u"confirm"_s)->click();
            },
            [&] { return !data->importProgress()->isWatching(); });
}

void taskCases(AppShell& shell, DatabaseWorker& worker)
{
    runCase("open Tasks", worker, [&] { shell.selectDestination(static_cast<int>(ShellPage::Tasks)); }, {}, true);
    auto* page = qobject_cast<AdaptiveTaskPage*>(shell.currentPage());
    if (!page)
        return;
    for (int round = 1; round <= 2; ++round) {
        runCase("Tasks: table to board, round " + std::to_string(round), worker,
                [&] { page->state().toggleViewMode(); });
        runCase("Tasks: board to table, round " + std::to_string(round), worker,
                [&] { page->state().toggleViewMode(); });
    }
}

void homeCases(AppShell& shell, DatabaseWorker& worker)
{
    runCase("open Home", worker, [&] { shell.selectDestination(static_cast<int>(ShellPage::Home)); }, {}, true);
    for (int round = 1; round <= 2; ++round) {
        QToolButton* start = nullptr;
        for (TaskActionCard* card : shell.currentPage()->findChildren<TaskActionCard*>()) {
            if ((start = card->button(u"Start"_s)))
                break;
        }
        if (!start) {
            std::printf("  no task to start on Home\n");
            return;
        }
        runCase("Home: start a task, round " + std::to_string(round), worker, [&] { start->click(); });
    }
}

// With each page shown, the title bar's theme button pressed through accessibility, twice (to the other theme and
// back).
void themeCases(AppShell& shell, FullAppBar& titleBar, DatabaseWorker& worker)
{
    auto* toggle = titleBar.findChild<QAbstractButton*>(u"themeToggle"_s);
    QAccessibleActionInterface* press = toggle ? QAccessible::queryAccessibleInterface(toggle)->actionInterface()
                                               : nullptr;
    if (!press) {
        std::printf("  no theme button to press\n");
        return;
    }
    for (const ShellDestination& d : shellDestinations()) {
        shell.selectDestination(static_cast<int>(d.page));
        settle(worker);
        const std::string page = QString::fromUtf16(d.label.en).toStdString();
        for (int round = 1; round <= 2; ++round) {
            QElapsedTimer pressing;
            qint64 pressMs = 0;
            qint64 pressCpuMs = 0;
            runCase("theme switch on " + page + ", round " + std::to_string(round), worker, [&] {
                pressing.start();
                const qint64 cpuAtPress = bench::TimerLateness::threadCpuUs();
                press->doAction(QAccessibleActionInterface::pressAction());
                pressCpuMs = (bench::TimerLateness::threadCpuUs() - cpuAtPress) / 1000;
                pressMs = pressing.elapsed();
            });
            std::printf("  the Press returned after %lld ms (<= %lld: %s), of which processor time %lld ms (<= %lld: %s)\n",
                        static_cast<long long>(pressMs), static_cast<long long>(kStallTargetMs),
                        pressMs <= kStallTargetMs ? "met" : "MISSED", static_cast<long long>(pressCpuMs),
                        static_cast<long long>(kStallTargetMs), pressCpuMs <= kStallTargetMs ? "met" : "MISSED");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    bench::isolateBenchmarkProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The year and the tasks, built in a child process so that this one holds only what the app holds.
    bench::SyntheticYearDatabase year;
    const QString kept = qEnvironmentVariable("ORVANE_STALLS_DATABASE");
    QString folder = year.folder.path();
    if (!kept.isEmpty()) {
        QDir().mkpath(kept);
        folder = kept;
    }
    const bool build = !QFile::exists(folder + u"/timetracker.db"_s);
    if (build) {
        year.buildInChildProcess([&](bench::SyntheticYearDatabase& built) {
            std::printf("adding %d tasks with a year of sessions...\n", bench::TaskYear::kTasks);
            built.store.reset();
            test::FakeClock taskClock;
            SqliteService store(taskClock, bench::storeOptionsIn(built.folder.path()));
            store.setCurrentDeviceId(built.year.options().deviceIds.first());
            bench::TaskYear().fill(store, taskClock);
        });
        if (folder != year.folder.path() && !QFile::copy(year.databasePath(), folder + u"/timetracker.db"_s))
            throw std::runtime_error("the built database cannot be kept");
    }

    // The cases change the store: they run on a copy of a kept database (one just built was kept as a copy).
    if (folder != year.folder.path()) {
        if (!build && !QFile::copy(folder + u"/timetracker.db"_s, year.databasePath()))
            throw std::runtime_error("the kept database cannot be copied");
        folder = year.folder.path();
    }

    QApplication app(argc, argv);
    AppTheme::apply(app, false);
    installClickingButtonAccessibility(); // as the app does: an accessible Press is a click
    // Where the tasks' year left its clock: three tasks running, a year of sessions behind.
    test::FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    ChangeBus bus(clock);
    DatabaseWorker worker(clock, bus, bench::storeOptionsIn(folder));
    worker.setCurrentDeviceId(year.year.options().deviceIds.first());
    test::TestAppContext context(clock, worker, year.folder.path());

    // The theme follows the title bar's button as in the app.
    ThemeModeNotifier& theme = context.context().themeMode();
    QObject::connect(&theme, &ThemeModeNotifier::changed, &app,
                     [&app, &theme] { AppTheme::apply(app, theme.mode()); });

    QWidget window;
    window.resize(1000, 700);
    auto* windowLayout = new QVBoxLayout(&window);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);
    auto* titleBar = new FullAppBar(context.context(), [](QWidget* page) { delete page; }, &window);
    AppShell* shell = new AppShell(&window);
    windowLayout->addWidget(titleBar);
    windowLayout->addWidget(shell);
    for (const ShellDestination& d : shellDestinations())
        shell->setPageFactory(d.page, destinationPageFactory(d.page, context.context()));
    window.show();
    settle(worker);

    std::printf("\n%-48s targets: stall <= %lld ms, page open <= %.1f s\n", "case",
                static_cast<long long>(kStallTargetMs), kPageOpenTargetS);
    homeCases(*shell, worker);
    taskCases(*shell, worker);
    themeCases(*shell, *titleBar, worker);
    settingsCases(*shell, worker, clock, year.folder.path());
    return 0;
}
