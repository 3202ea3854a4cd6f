#include "analysis/transfer/store_recovery.h"

#include "analysis/transfer/data_export_service.h"
#include "analysis/transfer/data_import_service.h"
#include "core/app_log_service.h"
#include "core/file_replace.h"
#include "store/database_header.h"
#include "store/database_schema.h"
#include "store/sqlite_service.h"
#include "store/table_transfer_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Beside the store's file while a new file is started: the export it is filled from (with the tables read only
// in part, once it is written), the damaged file's name aside and, once the new file has failed, why the damaged
// file goes back. Written before the export, removed once the new file is in place or the try is undone.
QString notePathOf(const QString& databasePath)
{
    return databasePath + u".new-file"_s;
}

// The folder in which the new file fills before it takes the store's path.
QString fillingFolderOf(const SqliteService& store)
{
    return store.databasePath() + u".new-file-filling"_s;
}

// Why the damaged file goes back, as the next start tells it: the error's words, and what it asks of the user.
struct PutBackCause {
    QString why;
    StoreFault fault = StoreFault::Other;
};

// The faults that the note keeps, by name: those the user is asked to mend.
const QList<std::pair<StoreFault, QString>> kNotedFaults{{StoreFault::DiskFull, u"diskFull"_s},
                                                         {StoreFault::QuotaExceeded, u"quotaExceeded"_s}};

void writeNote(const SqliteService& store, const StoreRecovery& recovery, bool exported,
               const std::optional<PutBackCause>& putBack = {})
{
    QJsonObject note{{u"export"_s, recovery.readable.path},
                     {u"aside"_s, QFileInfo(recovery.damagedPath).fileName()}};
    if (recovery.dataId) {
        note.insert(u"dataId"_s, recovery.dataId->id);
        note.insert(u"dataClearedAt"_s, recovery.dataId->clearedAtMs);
    }
    if (exported)
        note.insert(u"unreadable"_s, QJsonArray::fromStringList(recovery.readable.unreadableTables));
    if (putBack) {
        note.insert(u"putBack"_s, putBack->why);
        for (const auto& [fault, name] : kNotedFaults) {
            if (fault == putBack->fault)
                note.insert(u"putBackFault"_s, name);
        }
    }
    QString error;
    if (!replaceFile(notePathOf(store.databasePath()), QJsonDocument(note).toJson(), &error))
        throw std::runtime_error("Cannot note the start of a new file: " + error.toStdString());
}

struct NewFileNote {
    StoreRecovery recovery;
    std::optional<PutBackCause> putBack; // the damaged file goes back, and why
};

// Nothing when the note cannot be read, or names no export or no file aside.
std::optional<NewFileNote> readNote(const QString& databasePath)
{
    QFile file(notePathOf(databasePath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject note = QJsonDocument::fromJson(file.readAll()).object();
    const QString exported = note.value(u"export"_s).toString();
    const QString aside = note.value(u"aside"_s).toString();
    if (exported.isEmpty() || aside.isEmpty() || aside.contains(u'/'))
        return std::nullopt;
    NewFileNote read;
    read.recovery.readable.path = exported;
    read.recovery.damagedPath = QFileInfo(databasePath).dir().filePath(aside);
    if (const QString dataId = note.value(u"dataId"_s).toString(); !dataId.isEmpty())
        read.recovery.dataId = LocalDataId{dataId, note.value(u"dataClearedAt"_s).toInteger()};
    for (const QJsonValue& table : note.value(u"unreadable"_s).toArray())
        read.recovery.readable.unreadableTables.append(table.toString());
    if (note.contains(u"putBack"_s)) {
        read.putBack = PutBackCause{note.value(u"putBack"_s).toString()};
        for (const auto& [fault, name] : kNotedFaults) {
            if (note.value(u"putBackFault"_s).toString() == name)
                read.putBack->fault = fault;
        }
    }
    return read;
}

// The id of the damaged file's data, when its pages still say it.
std::optional<LocalDataId> dataIdOf(SqliteService& store)
{
    try {
        return store.account().localDataId();
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"Id of the damaged database's data could not be read, the new file gets its own"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
        return std::nullopt;
    }
}

void removeNote(const SqliteService& store)
{
    QFile::remove(notePathOf(store.databasePath()));
    QDir(fillingFolderOf(store)).removeRecursively();
}

// The export made for a try that left the damaged file in place: it holds nothing the damaged file lacks, and a new
// try makes its own. The path may come from the note, which any program could have written: only a file that is an
// export of the exports folder by its name and place is removed.
void removeExport(const StoreRecovery& recovery, const QString& exportsFolder)
{
    const QString path = recovery.readable.path;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (!DataExportService::isJsonExportIn(path, exportsFolder)) {
        AppLogService::logSystem(u"File named as the export of a damaged database kept, it is no export"_s,
                                 {{u"export"_s, path}});
        return;
    }
    if (QFile::remove(path))
        AppLogService::logSystem(u"Export of a damaged database removed, the damaged file is in place"_s,
                                 {{u"export"_s, path}});
}

// The damaged file is aside and the store's path holds the finished new file. The file is checked, not only that
// one is there: any program that opens the path while it is free makes an empty file in it.
bool newFileInPlace(const SqliteService& store, const StoreRecovery& recovery)
{
    return !recovery.damagedPath.isEmpty() && QFile::exists(recovery.damagedPath)
        && headerSchemaVersion(store.databasePath()) == DatabaseSchema::kVersion;
}

// What another program made at the store's path while the damaged file was aside: an empty file is removed, any
// other kept aside under a name of its own, noted in recovery.
void clearStrayFile(SqliteService& store, StoreRecovery& recovery)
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
    recovery.keptAside.append(kept);
    AppLogService::logSystem(u"File in the database's place kept aside"_s, {{u"path"_s, path}, {u"aside"_s, kept}});
}

// The new file could not be filled from the export; fault says whether the store's disk was the cause.
class FillFailed final : public std::runtime_error {
public:
    FillFailed(const std::string& why, StoreFault fault) : std::runtime_error(why), fault(fault) {}
    StoreFault fault;
};

StoreFault faultOf(const std::exception& error)
{
    if (const auto* failed = dynamic_cast<const FillFailed*>(&error))
        return failed->fault;
    return storeFaultOf(error);
}

// Fills a new file from the export under a name of its own and puts it in the store's place, open.
ImportResult fillNewFile(SqliteService& store, const Clock& clock, StoreRecovery& recovery,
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
        imported = DataImportService(newFile, clock)
                       .importFromJson(recovery.readable.path, ImportMode::Replace, nullptr, filling);
        if (imported.success && recovery.dataId)
            newFile.account().adoptLocalDataId(*recovery.dataId);
        filled = newFile.databasePath();
    } // closing moves its log into the file
    if (!imported.success) {
        QDir(folder).removeRecursively();
        throw FillFailed(imported.messages.value(0, u"The export could not be imported"_s).toStdString(),
                         imported.fault);
    }
    clearStrayFile(store, recovery); // the filling takes a while, in which the path is free
    store.replaceFileWith(filled, transferableTables());
    QDir(folder).removeRecursively();
    return imported;
}

// Puts the damaged file back in the store's place, after noting that it goes back and why: a process that ends
// half-way leaves the next start to finish the put-back and say why. Without the note (a full disk, say) the
// files alone tell the next start, which then tries the new file again.
void putDamagedFileBack(SqliteService& store, StoreRecovery& recovery, const PutBackCause& cause,
                        const NewFileStepReached& reached)
{
    try {
        writeNote(store, recovery, true, cause);
        if (reached)
            reached(NewFileStep::PutBackNoted);
    } catch (const std::exception& e) {
        AppLogService::logSystem(u"Put-back of the damaged database could not be noted"_s,
                                 {{u"error"_s, QString::fromUtf8(e.what())}});
    }
    if (QFile::exists(recovery.damagedPath))
        clearStrayFile(store, recovery);
    store.putFileBack(recovery.damagedPath, cause.why, [&reached] {
        if (reached)
            reached(NewFileStep::FileMoved);
    });
}

// Moves the damaged file aside (what a broken-off move left of it too) and puts a new file filled from the
// export in its place. On failure the damaged file is put back, unless a new file is in place, and the export and
// the note go; NewFileFailed says what was left.
void replaceDamagedFile(SqliteService& store, const Clock& clock, StoreRecovery& recovery,
                        const QString& exportsFolder, const NewFileStepReached& reached)
{
    const auto step = [&reached](NewFileStep reachedStep) {
        if (reached)
            reached(reachedStep);
    };
    try {
        store.setFileAside(recovery.damagedPath, [&step] { step(NewFileStep::FileMoved); });
        step(NewFileStep::FileSetAside);
        recovery.imported = fillNewFile(store, clock, recovery, reached);
    } catch (const std::exception& e) {
        const std::string why = e.what();
        const StoreFault fault = faultOf(e);
        if (newFileInPlace(store, recovery))
            throw NewFileFailed(why, fault, recovery, false); // the note stays: the next start finds it in place
        try {
            putDamagedFileBack(store, recovery, {QString::fromStdString(why), fault}, reached);
        } catch (const std::exception& back) {
            AppLogService::logSystem(u"Damaged database could not be put back"_s,
                                     {{u"error"_s, QString::fromUtf8(back.what())},
                                      {u"aside"_s, recovery.damagedPath}});
            throw NewFileFailed(why + "; " + back.what(), fault, recovery, false); // the note stays
        }
        removeExport(recovery, exportsFolder);
        removeNote(store);
        AppLogService::logSystem(u"New database could not be made, damaged one kept in place"_s,
                                 {{u"error"_s, QString::fromStdString(why)}, {u"path"_s, store.databasePath()}});
        throw NewFileFailed(why, fault, recovery, true);
    }
    step(NewFileStep::InPlace);
    QFile::remove(notePathOf(store.databasePath()));
}

// The rows of each table that a new file found in place holds.
ImportResult rowsHeld(SqliteService& store)
{
    ImportResult held;
    TableTransferStore tables(store);
    for (const QString& table : transferableTables())
        held.counts.insert(table, tables.countRows(table, {}));
    held.success = true;
    return held;
}

} // namespace

NewFileFailed::NewFileFailed(const std::string& why, StoreFault fault, StoreRecovery left, bool damagedInPlace)
    : std::runtime_error(why), m_fault(fault), m_left(std::move(left)), m_damagedInPlace(damagedInPlace)
{
}

StoreRecovery startNewFileFromReadable(SqliteService& store, const Clock& clock, const QString& exportsFolder,
                                       const NewFileStepReached& reached)
{
    const auto step = [&reached](NewFileStep reachedStep) {
        if (reached)
            reached(reachedStep);
    };
    StoreRecovery recovery;
    try {
        // The note names the export before it is written: a process that ends now leaves nothing unnamed.
        DataExportService exporter(store, clock, exportsFolder);
        recovery.readable.path = exporter.readableExportPath();
        recovery.damagedPath = store.freeAsidePath();
        recovery.dataId = dataIdOf(store);
        writeNote(store, recovery, false);
        step(NewFileStep::ExportNamed);
        recovery.readable = exporter.exportReadable(recovery.readable.path);
        step(NewFileStep::Exported);
        writeNote(store, recovery, true);
    } catch (const std::exception& e) {
        removeExport(recovery, exportsFolder); // nothing has moved: what this try wrote goes again
        QFile::remove(notePathOf(store.databasePath()));
        throw NewFileFailed(e.what(), storeFaultOf(e), recovery, true);
    }
    step(NewFileStep::NoteWritten);
    replaceDamagedFile(store, clock, recovery, exportsFolder, reached);
    AppLogService::logSystem(u"New database started from a damaged one"_s,
                             {{u"export"_s, recovery.readable.path},
                              {u"aside"_s, recovery.damagedPath},
                              {u"read"_s, recovery.readable.recordCount},
                              {u"imported"_s, recovery.imported.totalCount()},
                              {u"unreadable"_s, recovery.readable.unreadableTables.join(u", "_s)}});
    return recovery;
}

LeftNewFile finishStartedNewFile(SqliteService& store, const Clock& clock, const std::function<void()>& rebuilding,
                                 const QString& exportsFolder)
{
    using Outcome = LeftNewFile::Outcome;
    const QString path = store.databasePath();
    if (!QFile::exists(notePathOf(path)))
        return {};
    const std::optional<NewFileNote> note = readNote(path);
    if (!note) {
        // Where the damaged file and the export went is not known: the user is told where to look.
        AppLogService::logSystem(u"Unfinished new database found, its note cannot be read"_s,
                                 {{u"note"_s, notePathOf(path)}});
        removeNote(store);
        return {Outcome::Unfinished, {}, {}, {}};
    }
    StoreRecovery recovery = note->recovery;
    const QString aside = recovery.damagedPath;
    const bool fileAside = QFile::exists(aside);
    const bool partAside = fileAside || QFile::exists(aside + u"-wal"_s) || QFile::exists(aside + u"-shm"_s);
    if (newFileInPlace(store, recovery)) {
        AppLogService::logSystem(u"Unfinished new database found in place, only its note was left"_s,
                                 {{u"export"_s, recovery.readable.path}, {u"aside"_s, aside}});
        recovery.imported = rowsHeld(store);
        removeNote(store);
        return {Outcome::Finished, recovery, {}, {}};
    }
    if (!partAside && !note->putBack && QFile::exists(path)) {
        AppLogService::logSystem(u"Unfinished new database found, broken off before the damaged file moved"_s,
                                 {{u"export"_s, recovery.readable.path}});
        removeExport(recovery, exportsFolder);
        removeNote(store);
        return {};
    }
    if (!fileAside && !QFile::exists(path)) {
        AppLogService::logSystem(u"Unfinished new database found, the damaged file is neither aside nor in place"_s,
                                 {{u"export"_s, recovery.readable.path}, {u"aside"_s, aside}});
        removeNote(store);
        return {Outcome::Unfinished, recovery, {}, {}};
    }
    if (note->putBack || !fileAside) {
        // The damaged file was going back (the file itself goes last, so only a put-back leaves it in place with
        // a journal file still aside): the rest follows it.
        AppLogService::logSystem(u"Unfinished put-back of a damaged database found, finishing it"_s,
                                 {{u"aside"_s, aside}});
        const PutBackCause cause = note->putBack.value_or(PutBackCause{});
        if (partAside) // else all of it is back, only the note was left
            putDamagedFileBack(store, recovery, cause, {});
        removeExport(recovery, exportsFolder);
        removeNote(store);
        return {Outcome::PutBack, recovery, cause.why, cause.fault};
    }
    AppLogService::logSystem(u"Unfinished new database found, finishing it from the export"_s,
                             {{u"export"_s, recovery.readable.path}, {u"aside"_s, aside}});
    try {
        clearStrayFile(store, recovery);
        if (rebuilding)
            rebuilding();
        replaceDamagedFile(store, clock, recovery, exportsFolder, {});
    } catch (const NewFileFailed& failure) {
        if (!failure.damagedInPlace())
            throw; // not even put back: nothing may open in its place
        return {Outcome::PutBack, failure.left(), QString::fromUtf8(failure.what()), failure.fault()};
    }
    AppLogService::logSystem(u"New database started from a damaged one"_s,
                             {{u"export"_s, recovery.readable.path},
                              {u"aside"_s, recovery.damagedPath},
                              {u"imported"_s, recovery.imported.totalCount()}});
    return {Outcome::Finished, recovery, {}, {}};
}

std::optional<StoreRecovery> newFileUnderWay(const QString& databasePath)
{
    if (!QFile::exists(notePathOf(databasePath)))
        return std::nullopt;
    if (const std::optional<NewFileNote> note = readNote(databasePath))
        return note->recovery;
    return StoreRecovery{};
}

std::optional<StoreRecovery> dropNewFileUnderWay(SqliteService& store)
{
    std::optional<StoreRecovery> underWay = newFileUnderWay(store.databasePath());
    if (underWay) {
        AppLogService::logSystem(u"Unfinished new database given up for an empty one"_s,
                                 {{u"export"_s, underWay->readable.path}});
        removeNote(store);
    }
    return underWay;
}

} // namespace orvane
