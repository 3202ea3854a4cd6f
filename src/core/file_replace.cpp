#include "core/file_replace.h"

#include "core/file_write.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace orvane {

bool replaceFile(const QString& path, const QByteArray& content, QString* error)
{
    QSaveFile file(path);
    QString why; // of a failed write, in the system's words
    // writeWhole flushes: commit() does not see a failure of the buffered write's last flush, and would put a
    // cut-short file in place of the good one.
    const bool written = QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
                         && writeWhole(file, content, &why) && file.commit();
    if (!written) {
        if (error)
            *error = why.isEmpty() ? file.errorString() : why;
        file.cancelWriting();
    }
    return written;
}

} // namespace orvane
