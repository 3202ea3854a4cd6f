#include "app/store_failure_text.h"

#include "ui/notices/store_file_texts.h"
#include "ui/text/bi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr Bi kFolderNotWritable{u"Its folder cannot be written.", u"无法写入数据库所在的文件夹。"};
constexpr Bi kFileReadOnly{u"The file is read-only.", u"该文件是只读的。"};
constexpr Bi kNewerVersion{u"The file was written by a newer version of Orvane. Update Orvane to open it.",
                           u"该文件由更新版本的 Orvane 写入。请更新 Orvane 后再打开。"};
constexpr Bi kDiskFull{u"The disk is full. Free some space, then start Orvane again.",
                       u"磁盘已满。请释放一些空间后再启动 Orvane。"};
constexpr Bi kQuotaExceeded{u"Your disk quota is used up. Free some of your space, then start Orvane again.",
                            u"您的磁盘配额已用完。请释放一些空间后再启动 Orvane。"};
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

constexpr Bi kUnchanged{u"The file has not been changed.", u"该文件未被改动。"};
constexpr Bi kNoFileMade{u"No file was made.", u"没有创建任何文件。"};
constexpr Bi kEmptyFileMade{u"An empty file was made at this path.", u"此路径上创建了一个空文件。"};
constexpr Bi kAnotherFile{u"Another file is at this path now.", u"此路径上现在是另一个文件。"};
constexpr Bi kFileGone{u"The file is no longer at this path.", u"该文件已不在此路径上。"};
constexpr Bi kFileChanged{u"The file has been changed.", u"该文件已被改动。"};
constexpr Bi kPathChanged{u"What is at this path has been changed.", u"此路径上的内容已被改动。"};
constexpr Bi kDamagedBack{u"The damaged file is back at this path.", u"损坏的文件已回到此路径。"};

// The owner of a file who is not the user running Orvane; empty when it is theirs, or not known.
QString otherOwner(const QFileInfo& file)
{
#ifdef Q_OS_UNIX
    if (file.ownerId() != ::geteuid())
        return file.owner().isEmpty() ? QString::number(file.ownerId()) : file.owner();
#else
    Q_UNUSED(file);
#endif
    return {};
}

// Why the store's file, or a file SQLite keeps beside it, or its folder cannot be written.
QString unwritableReason(const QString& path)
{
    for (const QString& name : {path, path + u"-wal"_s, path + u"-shm"_s}) {
        const QFileInfo file(name);
        if (!file.exists() || file.isWritable())
            continue;
        const QString owner = otherOwner(file);
        if (name == path && owner.isEmpty())
            return t(kFileReadOnly);
        if (name == path)
            return isZh() ? u"该文件属于另一个用户（%1），Orvane 无法写入。"_s.arg(owner)
                          : u"The file belongs to another user, %1, so Orvane cannot write to it."_s.arg(owner);
        const QString beside = file.fileName();
        if (owner.isEmpty())
            return isZh() ? u"它旁边的文件 %1 是只读的。"_s.arg(beside)
                          : u"The file %1 beside it is read-only."_s.arg(beside);
        return isZh() ? u"它旁边的文件 %1 属于另一个用户（%2），Orvane 无法写入。"_s.arg(beside, owner)
                      : u"The file %1 beside it belongs to another user, %2, so Orvane cannot write to it."_s.arg(
                            beside, owner);
    }
    return t(kFolderNotWritable);
}

QString reasonFor(const QString& path, const StoreOpenCause& cause)
{
    switch (cause.fault) {
    case StoreFault::NewerVersion:
        return t(kNewerVersion);
    case StoreFault::DiskFull:
        return t(kDiskFull);
    case StoreFault::QuotaExceeded:
        return t(kQuotaExceeded);
    case StoreFault::Damaged:
        return t(kNotADatabase);
    case StoreFault::Other:
        break;
    }
    switch (cause.systemError ? cause.systemError : storeWriteRefusal(path)) {
    case EROFS:
        return t(kReadOnlyDisk);
    case EISDIR:
        return t(kFolderInPlace);
    case EACCES:
    case EPERM:
        return unwritableReason(path);
    default:
        break;
    }
    return QFileInfo(path).isDir() ? t(kFolderInPlace) : t(kCannotOpen);
}

// What the attempt did at the path, told from what is there now and what was there before it.
QString pathChange(const QString& path, const PathState& before, const std::optional<StoreRecovery>& moved)
{
    using Kind = PathState::Kind;
    const PathState after = PathState::of(path);
    if (after == before) {
        if (after.kind == Kind::File)
            return t(kUnchanged);
        return after.kind == Kind::Missing ? t(kNoFileMade) : QString();
    }
    if (after.kind == Kind::Missing)
        return t(kFileGone);
    if (after.kind != Kind::File || before.kind == Kind::Folder || before.kind == Kind::Other)
        return t(kPathChanged);
    if (before.kind == Kind::File && after.identity == before.identity)
        return t(kFileChanged);
    if (after.size == 0)
        return t(kEmptyFileMade);
    if (moved && !moved->damagedPath.isEmpty() && !QFileInfo::exists(moved->damagedPath))
        return t(kDamagedBack);
    return t(kAnotherFile);
}

// Where the damaged file and its export are now, when the attempt set one aside or found one set aside.
QString whereabouts(const QString& path, const std::optional<StoreRecovery>& moved)
{
    if (!moved)
        return {};
    const QString aside = moved->damagedPath;
    const QString exported = moved->readable.path;
    const bool damagedInPlace = !aside.isEmpty() && !QFileInfo::exists(aside) && QFileInfo(path).isFile();
    QStringList said;
    if (!damagedInPlace)
        said.append(store_file_texts::damagedFile(aside, path));
    // An export whose damaged file is in place again was undone with it.
    if ((!exported.isEmpty() && !(damagedInPlace && !QFileInfo::exists(exported))) || aside.isEmpty())
        said.append(store_file_texts::readableExport(exported, {}));
    said.append(store_file_texts::keptAside(moved->keptAside));
    return store_file_texts::sentences(said);
}

} // namespace

PathState PathState::of(const QString& path)
{
    PathState state;
    const std::filesystem::path where = QFile::encodeName(path).toStdString();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(where, error);
    if (error || !std::filesystem::exists(status))
        return state;
    state.kind = std::filesystem::is_regular_file(status) ? Kind::File
        : std::filesystem::is_directory(status)           ? Kind::Folder
                                                          : Kind::Other;
    if (state.kind == Kind::File)
        state.size = static_cast<qint64>(std::filesystem::file_size(where, error));
    state.modified = std::filesystem::last_write_time(where, error).time_since_epoch().count();
#ifdef Q_OS_UNIX
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) == 0)
        state.identity = entry.st_ino;
#endif
    return state;
}

StoreOpenCause StoreOpenCause::of(const std::exception& error)
{
    StoreOpenCause cause{QString::fromUtf8(error.what()), storeFaultOf(error), 0};
    if (const auto* opening = dynamic_cast<const StoreOpenError*>(&error))
        cause.systemError = opening->systemError();
    return cause;
}

QString describeStoreFailure(const QString& path, const StoreOpenCause& cause, const PathState& before,
                             const std::optional<StoreRecovery>& moved)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    const QString reason = reasonFor(path, cause);
    const QString left = store_file_texts::sentences({pathChange(path, before, moved), whereabouts(path, moved)});
    const QString text = isZh() ? u"Orvane 无法打开它的数据库：\n%1\n\n%2\n\n详细信息：%3"_s.arg(shownPath, reason, cause.detail)
                                : u"Orvane cannot open its database:\n%1\n\n%2\n\nDetails: %3"_s.arg(shownPath, reason,
                                                                                                cause.detail);
    return left.isEmpty() ? text : text + u"\n\n"_s + left;
}

} // namespace orvane
