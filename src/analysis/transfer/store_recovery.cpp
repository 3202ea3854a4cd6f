#include "analysis/transfer/store_recovery.h"

#include "analysis/transfer/data_export_service.h"
#include "analysis/transfer/data_import_service.h"
#include "core/app_log_service.h"
#include "core/file_replace.h"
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

void writeNote(const SqliteService& store, const StoreRecovery& recovery)
{
    const QJsonObject note{{u"export"_s, recovery.readable.path},
                           {u"aside"_s, QFileInfo(recovery.damagedPath).fileName()}};
    QString error;
    if (!replaceFile(notePathOf(store), QJsonDocument(note).toJson(), &error))
        throw std::runtime_error("Cannot note the start of a new file: " + error.toStdString());
}

// What a note says; an empty aside when it cannot be read.
StoreRecovery readNote(const SqliteService& store)
{
    QFile file(notePathOf(store));
    const QJsonObject note = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                                            : QJsonObject();
    StoreRecovery recovery;
    recovery.readable.path = note.value(u"export"_s).toString();
    const QString aside = note.value(u"aside"_s).toString();
    if (!aside.isEmpty() && !aside.contains(u'/'))
        recovery.damagedPath = QFileInfo(store.databasePath()).dir().filePath(aside);
    return recovery;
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
        throw std::runtime_error(imported.messages.value(0).toStdString());
    }
    store.replaceFileWith(filled, transferableTables());
    QDir(folder).removeRecursively();
    return imported;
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
        store.setFileAside(recovery.damagedPath);
        step(NewFileStep::FileSetAside);
        imported = fillNewFile(store, clock, recovery.readable.path, reached);
    } catch (const std::exception& e) {
        const QString why = QString::fromUtf8(e.what());
        if (!QFile::exists(store.databasePath()))
            store.putFileBack(recovery.damagedPath, why);
        QFile::remove(notePathOf(store));
        QDir(fillingFolderOf(store)).removeRecursively();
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

std::optional<StoreRecovery> finishStartedNewFile(SqliteService& store, const Clock& clock)
{
    if (!QFile::exists(notePathOf(store)))
        return std::nullopt;
    StoreRecovery recovery = readNote(store);
    const bool setAside = !recovery.damagedPath.isEmpty() && QFile::exists(recovery.damagedPath);
    if (!setAside || QFile::exists(store.databasePath())) {
        // Either the damaged file never moved, or the new file had taken its place: nothing is left to do.
        AppLogService::logSystem(u"Unfinished new database found, nothing left to do"_s,
                                 {{u"aside"_s, recovery.damagedPath}, {u"moved"_s, setAside}});
        QFile::remove(notePathOf(store));
        QDir(fillingFolderOf(store)).removeRecursively();
        return std::nullopt;
    }
    AppLogService::logSystem(u"Unfinished new database found, finishing it from the export"_s,
                             {{u"export"_s, recovery.readable.path}, {u"aside"_s, recovery.damagedPath}});
    try {
        recovery.imported = replaceDamagedFile(store, clock, recovery, {});
    } catch (const std::exception&) {
        if (QFile::exists(notePathOf(store)))
            throw; // not even put back: nothing may open in its place
        return std::nullopt; // the damaged file is back in place, and shows as damaged
    }
    AppLogService::logSystem(u"New database started from a damaged one"_s,
                             {{u"export"_s, recovery.readable.path},
                              {u"aside"_s, recovery.damagedPath},
                              {u"imported"_s, recovery.imported.totalCount()}});
    return recovery;
}

} // namespace orvane
