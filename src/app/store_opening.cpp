#include "app/store_opening.h"

#include "store/database_worker.h"

#include "core/app_log_service.h"
#include "store/sqlite_service.h"
#include "ui/text/bi.h"

#include <QDir>
#include <QFileInfo>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr Bi kFolderNotWritable{u"Its folder cannot be written.", u"无法写入数据库所在的文件夹。"};
constexpr Bi kFileReadOnly{u"The file is read-only.", u"该文件是只读的。"};
constexpr Bi kNotADatabase{u"The file is not a database, or it is damaged.", u"该文件不是数据库，或已损坏。"};
constexpr Bi kCannotOpen{u"It could not be opened.", u"无法打开。"};

QString reasonFor(const QString& path)
{
    const QFileInfo file(path);
    QFileInfo folder(file.absolutePath());
    while (!folder.exists() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath());
    if (file.exists()) {
        if (!file.isWritable())
            return t(kFileReadOnly);
        if (!QFileInfo(file.absolutePath()).isWritable())
            return t(kFolderNotWritable); // the journal next to the file cannot be made
        return t(kNotADatabase);
    }
    if (!folder.isWritable() || !folder.isDir())
        return t(kFolderNotWritable);
    return t(kCannotOpen);
}

} // namespace

QString describeStoreFailure(const QString& path, const QString& detail)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    const QString reason = reasonFor(path);
    if (isZh())
        return u"Orvane 无法打开它的数据库：\n%1\n\n%2\n\n详细信息：%3\n\n该文件未被改动。"_s.arg(shownPath, reason, detail);
    return u"Orvane cannot open its database:\n%1\n\n%2\n\nDetails: %3\n\nThe file has not been changed."_s.arg(
        shownPath, reason, detail);
}

QCoro::Task<std::optional<QString>> openLocalStore(DatabaseWorker& store)
{
    QString detail;
    try {
        co_await store.run([](SqliteService& service) { service.open(); });
        co_return std::nullopt;
    } catch (const std::exception& e) {
        detail = QString::fromUtf8(e.what());
    }
    AppLogService::logSystem(u"SQLite database could not be opened"_s,
                             {{u"path"_s, store.databasePath()}, {u"error"_s, detail}});
    AppLogService::waitForWrites();
    co_return describeStoreFailure(store.databasePath(), detail);
}

} // namespace orvane
