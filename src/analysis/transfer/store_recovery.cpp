#include "analysis/transfer/store_recovery.h"

#include "analysis/transfer/data_export_service.h"
#include "analysis/transfer/data_import_service.h"
#include "core/app_log_service.h"
#include "core/file_replace.h"
#include "store/database_header.h"
#include "store/database_schema.h"
#include "store/sqlite_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Beside the store's file while a new file is started: the export it is filled from and the damaged file's name
// aside. Written before the damaged file moves, removed once the new file is in place.
QString notePathOf(const SqliteService& store)
{
    return store.databasePath() + u".new-file"_s;
}

// The folder in which the new file fills before it takes the store's path.
QString fillingFolderOf(const SqliteService& store)
{
    return store.databasePath() + u".new-file-filling"_s;
}

// The note's content: the export the new file is filled from, the damaged file's name aside and, once the new
// file has failed, why the damaged file goes back.
void writeNote(const SqliteService& store, const StoreRecovery& recovery, const std::optional<QString>& putBack = {})
{
    QJsonObject note{{u"export"_s, recovery.readable.path},
                     {u"aside"_s, QFileInfo(recovery.damagedPath).fileName()}};
    if (putBack)
        note.insert(u"putBack"_s, *putBack);
    QString error;
    if (!replaceFile(notePathOf(store), QJsonDocument(note).toJson(), &error))
        throw std::runtime_error("Cannot note the start of a new file: " + error.toStdString());
}

struct NewFileNote {
    StoreRecovery recovery;         // an empty aside when the note cannot be read
    std::optional<QString> putBack; // the damaged file goes back, and why
};

NewFileNote readNote(const SqliteService& store)
{
    QFile file(notePathOf(store));
    const QJsonObject note = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                                            : QJsonObject();
    NewFileNote read;
    read.recovery.readable.path = note.value(u"export"_s).toString();
    const QString aside = note.value(u"aside"_s).toString();
    if (!aside.isEmpty() && !aside.contains(u'/'))
        read.recovery.damagedPath = QFileInfo(store.databasePath()).dir().filePath(aside);
    if (note.contains(u"putBack"_s))
        read.putBack = note.value(u"putBack"_s).toString();
    return read;
}

void removeNote(const SqliteService& store)
{
    QFile::remove(notePathOf(store));
    QDir(fillingFolderOf(store)).removeRecursively();
}

// The damaged file is aside and the store's path holds the finished new file. The file is checked, not only that
// one is there: any program that opens the path while it is free makes an empty file in it.
bool newFileInPlace(const SqliteService& store, const StoreRecovery& recovery)
{
    return !recovery.damagedPath.isEmpty() && QFile::exists(recovery.damagedPath)
        && headerSchemaVersion(store.databasePath()) == DatabaseSchema::kVersion;
}

// What another program made at the store's path while the damaged file was aside: an empty file is removed, any
// other kept aside under a name of its own.
void clearStrayFile(SqliteService& store)
{
    const QString path = store.databasePath();
    const QFileInfo stray(path);
    if (!stray.exists())
        return;
    if (stray.isFile() && stray.size() == 0) {
        if (!QFile::remove(path))
            throw std::runtime_error("Cannot remove the empty file at " + path.toStdString());
        AppLogService::logSystem(u"Empty file in the database's place removed"_s, {{u"path"_s, path}});
        return;
    }
    const QString kept = store.freeAsidePath();
    if (!QFile::rename(path, kept))
        throw std::runtime_error("Cannot move the file at " + path.toStdString() + " aside");
    AppLogService::logSystem(u"File in the database's place kept aside"_s, {{u"path"_s, path}, {u"aside"_s, kept}});
}

// Fills a new file from the export under a name of its own and puts it in the store's place, open.
ImportResult fillNewFile(SqliteService& store, const Clock& clock, const QString& exportPath,
                         const NewFileStepReached& reached)
{
    const QString folder = fillingFolderOf(store);
    QDir(folder).removeRecursively();
    StoreOptions options = store.options();
    options.dataFolder = folder;
    options.oldFolder.clear();
    ImportResult imported;
    QString filled;
    {
        SqliteService newFile(clock, options);
        const SliceBreak filling = [&reached] {
            if (reached)
                reached(NewFileStep::Filling);
        };
        imported = DataImportService(newFile, clock).importFromJson(exportPath, ImportMode::Replace, nullptr, filling);
        filled = newFile.databasePath();
    } // closing moves its log into the file
    if (!imported.success) {
        QDir(folder).removeRecursively();
        throw std::runtime_error(imported.messages.value(0, u"The export could not be imported"_s).toStdString());
    }
    store.replaceFileWith(filled, transferableTables());
    QDir(folder).removeRecursively();
    return imported;
}

// Puts the damaged file back in the store's place, after noting that it goes back and why: a process that ends
// half-way leaves the next start to finish the put-back and say why. Without the note (a full disk, say) the
// files alone tell the next start, which then tries the new file again.
void putDamagedFileBack(SqliteService& store, const StoreRecovery& recovery, const QString& why,
                        const NewFileStepReached& reached)
{
    try {
        writeNote(store, recovery, why);
        if (reached)
            reached(NewFileStep::PutBackNoted);
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"Put-back of the damaged database could not be noted"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
    }
    if (QFile::exists(recovery.damagedPath))
        clearStrayFile(store);
    store.putFileBack(recovery.damagedPath, why, [&reached] {
        if (reached)
            reached(NewFileStep::FileMoved);
    });
}

// Moves the damaged file aside (what a broken-off move left of it too) and puts a new file filled from the
// export in its place. On failure the damaged file is put back unless a new file is in place, and the note goes.
ImportResult replaceDamagedFile(SqliteService& store, const Clock& clock, const StoreRecovery& recovery,
                                const NewFileStepReached& reached)
{
    const auto step = [&reached](NewFileStep reachedStep) {
        if (reached)
            reached(reachedStep);
    };
    ImportResult imported;
    try {
        store.setFileAside(recovery.damagedPath, [&step] { step(NewFileStep::FileMoved); });
        step(NewFileStep::FileSetAside);
        imported = fillNewFile(store, clock, recovery.readable.path, reached);
    } catch (const std::exception& e) {
        const QString why = QString::fromUtf8(e.what());
        if (!newFileInPlace(store, recovery))
            putDamagedFileBack(store, recovery, why, reached);
        removeNote(store);
        AppLogService::logSystem(u"New database could not be made, damaged one kept in place"_s,
                                 {{u"error"_s, why}, {u"path"_s, store.databasePath()}});
        throw;
    }
    step(NewFileStep::InPlace);
    QFile::remove(notePathOf(store));
    return imported;
}

} // namespace

StoreRecovery startNewFileFromReadable(SqliteService& store, const Clock& clock, const QString& exportsFolder,
                                       const NewFileStepReached& reached)
{
    StoreRecovery recovery;
    recovery.readable = DataExportService(store, clock, exportsFolder).exportReadable();
    recovery.damagedPath = store.freeAsidePath();
    writeNote(store, recovery);
    if (reached)
        reached(NewFileStep::NoteWritten);
    recovery.imported = replaceDamagedFile(store, clock, recovery, reached);
    AppLogService::logSystem(u"New database started from a damaged one"_s,
                             {{u"export"_s, recovery.readable.path},
                              {u"aside"_s, recovery.damagedPath},
                              {u"read"_s, recovery.readable.recordCount},
                              {u"imported"_s, recovery.imported.totalCount()},
                              {u"unreadable"_s, recovery.readable.unreadableTables.join(u", "_s)}});
    return recovery;
}

LeftNewFile finishStartedNewFile(SqliteService& store, const Clock& clock, const std::function<void()>& rebuilding)
{
    LeftNewFile left;
    if (!QFile::exists(notePathOf(store)))
        return left;
    const NewFileNote note = readNote(store);
    const QString aside = note.recovery.damagedPath;
    const bool fileAside = !aside.isEmpty() && QFile::exists(aside);
    const bool partAside = fileAside || (!aside.isEmpty() && (QFile::exists(aside + u"-wal"_s)
                                                              || QFile::exists(aside + u"-shm"_s)));
    if (!partAside || newFileInPlace(store, note.recovery)) {
        // Either the damaged file never moved (or is all back), or the new file had taken its place.
        AppLogService::logSystem(u"Unfinished new database found, nothing left to do"_s,
                                 {{u"aside"_s, aside}, {u"moved"_s, partAside}});
        removeNote(store);
        if (!partAside)
            left.putBack = note.putBack;
        return left;
    }
    if (note.putBack || !fileAside) {
        // The damaged file was going back (the file itself goes last, so only a put-back leaves it in place with
        // a journal file still aside): the rest follows it.
        AppLogService::logSystem(u"Unfinished put-back of a damaged database found, finishing it"_s,
                                 {{u"aside"_s, aside}});
        const QString why = note.putBack.value_or(QString());
        putDamagedFileBack(store, note.recovery, why, {});
        removeNote(store);
        left.putBack = why;
        return left;
    }
    AppLogService::logSystem(u"Unfinished new database found, finishing it from the export"_s,
                             {{u"export"_s, note.recovery.readable.path}, {u"aside"_s, aside}});
    StoreRecovery recovery = note.recovery;
    try {
        clearStrayFile(store);
        if (rebuilding)
            rebuilding();
        recovery.imported = replaceDamagedFile(store, clock, recovery, {});
    } catch (const std::exception& e) {
        if (QFile::exists(notePathOf(store)))
            throw; // not even put back: nothing may open in its place
        left.putBack = QString::fromUtf8(e.what()); // the damaged file is back in place, and shows as damaged
        return left;
    }
    AppLogService::logSystem(u"New database started from a damaged one"_s,
                             {{u"export"_s, recovery.readable.path},
                              {u"aside"_s, recovery.damagedPath},
                              {u"imported"_s, recovery.imported.totalCount()}});
    left.finished = recovery;
    return left;
}

} // namespace orvane
