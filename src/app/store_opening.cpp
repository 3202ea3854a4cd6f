#include "app/store_opening.h"

#include "store/database_worker.h"

#include "analysis/transfer/data_export_service.h"
#include "core/app_log_service.h"
#include "core/spawn.h"
#include "store/sqlite_service.h"
#include "ui/text/bi.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <memory>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr Bi kFolderNotWritable{u"Its folder cannot be written.", u"无法写入数据库所在的文件夹。"};
constexpr Bi kFileReadOnly{u"The file is read-only.", u"该文件是只读的。"};
constexpr Bi kNewerVersion{u"The file was written by a newer version of Orvane. Update Orvane to open it.",
                           u"该文件由更新版本的 Orvane 写入。请更新 Orvane 后再打开。"};
constexpr Bi kDiskFull{u"The disk is full. Free some space, then start Orvane again.",
                       u"磁盘已满。请释放一些空间后再启动 Orvane。"};
constexpr Bi kNotADatabase{u"The file is not a database, or it is damaged. Orvane can set it aside (it is kept, "
                           u"not deleted) and start a new file; an earlier export can then be imported in "
                           u"Settings.",
                           u"该文件不是数据库，或已损坏。Orvane 可以把它移到一旁（保留，不会删除）并新建一个文件；"
                           u"之后可以在设置中导入以前的导出文件。"};
constexpr Bi kCannotOpen{u"It could not be opened.", u"无法打开。"};
constexpr Bi kFolderInPlace{u"A folder, not a file, is at this path. Move or rename the folder, then start Orvane "
                            u"again.",
                            u"此路径上是一个文件夹，而不是文件。请移走或重命名该文件夹，然后再启动 Orvane。"};
constexpr Bi kReadOnlyDisk{u"The disk or partition that holds it is mounted read-only.",
                           u"存放它的磁盘或分区以只读方式挂载。"};

QString reasonFor(const QString& path, StoreFault fault)
{
    switch (fault) {
    case StoreFault::NewerVersion:
        return t(kNewerVersion);
    case StoreFault::DiskFull:
        return t(kDiskFull);
    case StoreFault::Damaged:
        return t(kNotADatabase);
    case StoreFault::Other:
        break;
    }
    const QFileInfo file(path);
    QFileInfo folder(file.absolutePath());
    while (!folder.exists() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath());
    if (file.isDir())
        return t(kFolderInPlace);
    if (file.exists()) {
        if (onReadOnlyFileSystem(path))
            return t(kReadOnlyDisk);
        if (!file.isWritable())
            return t(kFileReadOnly);
        if (!QFileInfo(file.absolutePath()).isWritable())
            return t(kFolderNotWritable); // the journal next to the file cannot be made
        return t(kCannotOpen);
    }
    if (folder.exists() && onReadOnlyFileSystem(folder.filePath()))
        return t(kReadOnlyDisk);
    if (!folder.isWritable() || !folder.isDir())
        return t(kFolderNotWritable);
    return t(kCannotOpen);
}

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

template <typename Job>
QCoro::Task<std::optional<StoreOpenFailure>> openWith(DatabaseWorker& store, Job job)
{
    QString detail;
    StoreFault fault = StoreFault::Other;
    try {
        co_await store.run(std::move(job));
        // The check of the file's pages is the first job after the open: every write asked for later runs after
        // it, so none reaches a file that turns out damaged. ORVANE_NO_FILE_CHECK, for developers only, leaves it
        // out: the idle benchmark measures the memory the check costs against a run without it.
        if (!qEnvironmentVariableIsSet("ORVANE_NO_FILE_CHECK"))
            spawn(store.checkFile(), u"store_check"_s);
        co_return std::nullopt;
    } catch (const std::exception& e) {
        detail = QString::fromUtf8(e.what());
        fault = storeFaultOf(e);
    }
    AppLogService::logSystem(u"SQLite database could not be opened"_s,
                             {{u"path"_s, store.databasePath()}, {u"error"_s, detail}});
    AppLogService::waitForWrites();
    co_return StoreOpenFailure{describeStoreFailure(store.databasePath(), detail, fault), fault};
}

} // namespace

QString describeStoreFailure(const QString& path, const QString& detail, StoreFault fault)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    const QString reason = reasonFor(path, fault);
    if (isZh())
        return u"Orvane 无法打开它的数据库：\n%1\n\n%2\n\n详细信息：%3\n\n该文件未被改动。"_s.arg(shownPath, reason, detail);
    return u"Orvane cannot open its database:\n%1\n\n%2\n\nDetails: %3\n\nThe file has not been changed."_s.arg(
        shownPath, reason, detail);
}

QCoro::Task<std::optional<StoreOpenFailure>> openLocalStore(DatabaseWorker& store, const Clock& clock,
                                                            StoreOpeningSteps steps)
{
    std::function<void()> rebuilding;
    if (steps.rebuilding) // told from the worker's thread, passed on to the store's
        rebuilding = [&store, told = steps.rebuilding] {
            QMetaObject::invokeMethod(&store, told, Qt::QueuedConnection);
        };
    auto left = std::make_shared<LeftNewFile>();
    auto open = [&clock, rebuilding, left](SqliteService& service) {
        // A new file that a killed process left half-made is never opened.
        *left = finishStartedNewFile(service, clock, rebuilding);
        service.open();
        removeKilledExports();
    };
    std::optional<StoreOpenFailure> failure = co_await openWith(store, std::move(open));
    if (steps.leftNewFile && (left->finished || left->putBack))
        steps.leftNewFile(*left);
    co_return failure;
}

QCoro::Task<std::optional<StoreOpenFailure>> openNewStoreFile(DatabaseWorker& store)
{
    return openWith(store, [](SqliteService& service) {
        service.setFileAside();
        service.open();
    });
}

} // namespace orvane
