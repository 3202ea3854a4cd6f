#include "app/store_opening.h"

#include "store/database_worker.h"

#include "analysis/transfer/data_export_service.h"
#include "core/app_log_service.h"
#include "core/spawn.h"
#include "store/sqlite_service.h"

#include <QMetaObject>

#include <memory>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// What CSV exports of a process that was killed while writing them left, as a later export would.
void removeKilledExports()
{
    QString folder;
    try {
        folder = DataExportService::defaultExportsFolder();
    } catch (const std::exception&) {
        return; // without a documents folder there are no exports
    }
    DataExportService::removeUnfinishedExports(folder);
}

// Runs the job that opens the store. On failure the text tells what is at the store's path against what was there
// before, and where a damaged file set aside and its export are: as the note of a new file under way said before
// the job, or as the job set it down in moved.
template <typename Job>
QCoro::Task<std::optional<StoreOpenFailure>> openWith(DatabaseWorker& store, Job job,
                                                      std::shared_ptr<std::optional<StoreRecovery>> moved)
{
    const QString path = store.databasePath();
    const PathState before = PathState::of(path);
    StoreOpenCause cause;
    try {
        co_await store.run(std::move(job));
        // The check of the file's pages is the first job after the open: every write asked for later runs after
        // it, so none reaches a file that turns out damaged. ORVANE_NO_FILE_CHECK, for developers only, leaves it
        // out: the idle benchmark measures the memory the check costs against a run without it.
        if (!qEnvironmentVariableIsSet("ORVANE_NO_FILE_CHECK"))
            spawn(store.checkFile(), u"store_check"_s);
        co_return std::nullopt;
    } catch (const std::exception& e) {
        cause = StoreOpenCause::of(e);
    }
    AppLogService::logSystem(u"SQLite database could not be opened"_s, {{u"path"_s, path}, {u"error"_s, cause.detail}});
    AppLogService::waitForWrites();
    co_return StoreOpenFailure{describeStoreFailure(path, cause, before, *moved), cause.fault};
}

} // namespace

QCoro::Task<std::optional<StoreOpenFailure>> openLocalStore(DatabaseWorker& store, const Clock& clock,
                                                            StoreOpeningSteps steps)
{
    std::function<void()> rebuilding;
    if (steps.rebuilding) // told from the worker's thread, passed on to the store's
        rebuilding = [&store, told = steps.rebuilding] {
            QMetaObject::invokeMethod(&store, told, Qt::QueuedConnection);
        };
    auto left = std::make_shared<LeftNewFile>();
    auto open = [&clock, rebuilding, left, exports = steps.exportsFolder](SqliteService& service) {
        // A new file that a killed process left half-made is never opened.
        *left = finishStartedNewFile(service, clock, rebuilding, exports);
        service.open();
        removeKilledExports();
    };
    auto underWay = std::make_shared<std::optional<StoreRecovery>>(newFileUnderWay(store.databasePath()));
    std::optional<StoreOpenFailure> failure = co_await openWith(store, std::move(open), underWay);
    if (steps.leftNewFile && left->outcome != LeftNewFile::Outcome::None)
        steps.leftNewFile(*left);
    co_return failure;
}

QCoro::Task<std::optional<StoreOpenFailure>> openNewStoreFile(DatabaseWorker& store)
{
    auto setAside = std::make_shared<std::optional<StoreRecovery>>();
    auto open = [setAside](SqliteService& service) {
        StoreRecovery moved = dropNewFileUnderWay(service).value_or(StoreRecovery{});
        moved.damagedPath = service.freeAsidePath();
        *setAside = moved;
        service.setFileAside(moved.damagedPath);
        service.open();
    };
    return openWith(store, std::move(open), setAside);
}

} // namespace orvane
