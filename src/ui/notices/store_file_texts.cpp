#include "ui/notices/store_file_texts.h"

#include "analysis/transfer/data_export_service.h"
#include "analysis/transfer/store_recovery.h"
#include "ui/text/bi.h"
#include "ui/text/free_space_text.h"
#include "ui/text/user_error_text.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace orvane::store_file_texts {
namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A sentence that ends with an error's words, then the rest on a line of its own.
QString afterError(const QString& sentence, const QStringList& rest)
{
    const QString more = sentences(rest);
    return more.isEmpty() ? sentence : sentence + u'\n' + more;
}

QString partlyRead(const QStringList& tables)
{
    if (tables.isEmpty())
        return {};
    const QString list = tables.join(u", "_s);
    return isZh() ? u"以下表只读取到一部分：%1。"_s.arg(list) : u"These tables could be read only in part: %1."_s.arg(list);
}

// The damaged file came back since no new file could be made from the export at exportPath (always known: the
// note that named it was read).
QString putBack(const QString& why, const QString& exportPath)
{
    const QString exported = shown(exportPath);
    if (why.isEmpty())
        return isZh() ? u"无法用保留的导出文件 %1 新建数据库文件，损坏的文件已放回原处。"_s.arg(exported)
                      : u"A new database file could not be made from the kept export %1, so the damaged file is "
                        u"back in place."_s.arg(exported);
    return isZh() ? u"无法用保留的导出文件 %1 新建数据库文件，损坏的文件已放回原处：%2"_s.arg(exported, why)
                  : u"A new database file could not be made from the kept export %1, so the damaged file is back "
                    u"in place: %2"_s.arg(exported, why);
}

QString unfinished(const StoreRecovery& left, const QString& storePath, const QString& exportsFolder)
{
    const QString intro = isZh() ? u"Orvane 上次在用损坏的数据库新建文件时结束，该过程无法完成。"_s
                                 : u"Orvane ended while it started a new database file from a damaged one, and that "
                                   u"cannot be finished."_s;
    QString unreadable; // the note said nothing that could be read, not even where the damaged file went
    if (left.damagedPath.isEmpty())
        unreadable = isZh() ? u"记录文件去向的说明无法读取。"_s : u"Its note of where the files went cannot be read."_s;
    const QString import = isZh() ? u"导出文件可以在设置中导入。"_s : u"An export can be imported in Settings."_s;
    return sentences({intro, unreadable, damagedFile(left.damagedPath, storePath),
                      readableExport(left.readable.path, exportsFolder), keptAside(left.keptAside), import});
}

} // namespace

QString sentences(const QStringList& said)
{
    QStringList told = said;
    told.removeAll(QString());
    return told.join(isZh() ? QString() : u" "_s);
}

QString damagedFile(const QString& asidePath, const QString& storePath)
{
    if (asidePath.isEmpty()) {
        const QString prefix = QFileInfo(storePath).fileName() + u".damaged-"_s;
        const QString folder = shown(QFileInfo(storePath).absolutePath());
        return isZh() ? u"移到一旁的文件在 %1 中，文件名以“%2”开头。"_s.arg(folder, prefix)
                      : u"Files set aside are in %1, under names that begin with \"%2\"."_s.arg(folder, prefix);
    }
    if (QFileInfo::exists(asidePath))
        return isZh() ? u"损坏的文件保留在 %1。"_s.arg(shown(asidePath))
                      : u"The damaged file is kept at %1."_s.arg(shown(asidePath));
    return isZh() ? u"损坏的文件已不在 %1。"_s.arg(shown(asidePath))
                  : u"The damaged file is no longer at %1."_s.arg(shown(asidePath));
}

QString readableExport(const QString& exportPath, const QString& exportsFolder)
{
    if (exportPath.isEmpty()) {
        QString folder = exportsFolder;
        try {
            if (folder.isEmpty())
                folder = DataExportService::defaultExportsFolder();
        } catch (const std::exception&) {
            return {}; // without a documents folder there are no exports
        }
        return isZh() ? u"读取到的数据在 %1 中的导出文件里。"_s.arg(shown(folder))
                      : u"What could be read is in an export in %1."_s.arg(shown(folder));
    }
    if (QFileInfo::exists(exportPath))
        return isZh() ? u"读取到的数据在 %1。"_s.arg(shown(exportPath))
                      : u"What could be read is in %1."_s.arg(shown(exportPath));
    return isZh() ? u"读取到的数据的导出文件已不在 %1。"_s.arg(shown(exportPath))
                  : u"The export of what could be read is no longer at %1."_s.arg(shown(exportPath));
}

QString keptAside(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    QStringList list;
    for (const QString& path : paths)
        list.append(shown(path));
    return isZh() ? u"期间出现在数据库位置上的文件保留在 %1。"_s.arg(list.join(u"、"_s))
                  : u"What was found in the database's place meanwhile is kept at %1."_s.arg(list.join(u", "_s));
}

QString newFileStarted(const StoreRecovery& done, const QString& storePath)
{
    const QString count = QString::number(done.imported.totalCount());
    const QString started = isZh() ? u"已新建数据库文件，导入了 %1 条记录。"_s.arg(count)
                                   : u"A new database file was started with %1 records."_s.arg(count);
    return sentences({started, damagedFile(done.damagedPath, storePath), readableExport(done.readable.path, {}),
                      partlyRead(done.readable.unreadableTables), keptAside(done.keptAside)});
}

QString leftNewFileNotice(const LeftNewFile& left, const QString& storePath, const QString& exportsFolder)
{
    switch (left.outcome) {
    case LeftNewFile::Outcome::PutBack:
        return afterError(putBack(left.why, left.recovery.readable.path),
                          {keptAside(left.recovery.keptAside), freeSpaceAdvice(left.fault)});
    case LeftNewFile::Outcome::Unfinished:
        return unfinished(left.recovery, storePath, exportsFolder);
    case LeftNewFile::Outcome::None:
    case LeftNewFile::Outcome::Finished:
        break;
    }
    return {};
}

QString newFileFailed(const NewFileFailed& failure, const QString& storePath)
{
    const QString why = userErrorText(failure);
    const StoreRecovery& left = failure.left();
    if (!failure.damagedInPlace()) {
        const QString failed = isZh() ? u"无法新建文件，损坏的文件也无法放回原处：%1"_s.arg(why)
                                      : u"A new file could not be started, and the damaged file could not be put "
                                        u"back: %1"_s.arg(why);
        return afterError(failed, {damagedFile(left.damagedPath, storePath), readableExport(left.readable.path, {}),
                                   keptAside(left.keptAside), freeSpaceAdvice(failure.fault())});
    }
    if (left.keptAside.isEmpty())
        return afterError(isZh() ? u"无法新建文件，数据未被改动：%1"_s.arg(why)
                                 : u"A new file could not be started; nothing was changed: %1"_s.arg(why),
                          {freeSpaceAdvice(failure.fault())});
    return afterError(isZh() ? u"无法新建文件，损坏的文件仍在原处：%1"_s.arg(why)
                             : u"A new file could not be started; the damaged file is in place as before: %1"_s.arg(
                                   why),
                      {keptAside(left.keptAside), freeSpaceAdvice(failure.fault())});
}

} // namespace orvane::store_file_texts
