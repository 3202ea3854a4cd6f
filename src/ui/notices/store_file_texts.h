#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

struct LeftNewFile;
class NewFileFailed;
struct StoreRecovery;

// The user's texts about the database file after a damaged one was set aside or a new file was started from it:
// where the damaged file and the export of what could be read of it are, what was kept aside, and what a start or
// a try came to. Where a file is, is decided from the files as they are when the text is made. Texts follow the
// active language.
namespace store_file_texts {

// Sentences one after another, as the active language writes them; empty ones are left out.
QString sentences(const QStringList& said);

// Where the damaged file set aside at asidePath is; for an unknown place (empty), where to look for it next to the
// store's file at storePath.
QString damagedFile(const QString& asidePath, const QString& storePath);
// Where the export of what could be read is; for an unknown one (empty), the exports folder (empty: the usual one).
QString readableExport(const QString& exportPath, const QString& exportsFolder);
// The files found in the store's place meanwhile and kept aside; empty for none.
QString keptAside(const QStringList& paths);

// A new file started: the records it holds, where the damaged file and the export are, the tables read only in
// part and the files kept aside.
QString newFileStarted(const StoreRecovery& done, const QString& storePath);
// What a start did with a new file under way, other than finishing it: the damaged file put back, or where to
// find it and the export when neither could be done. Empty when there was nothing to tell.
QString leftNewFileNotice(const LeftNewFile& left, const QString& storePath, const QString& exportsFolder);
// A try that failed: whether anything changed, where things are when the damaged file could not go back, and
// what to free on a full disk.
QString newFileFailed(const NewFileFailed& failure, const QString& storePath);

} // namespace store_file_texts

} // namespace orvane
