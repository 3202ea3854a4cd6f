#include "core/file_replace.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace orvane {

bool replaceFile(const QString& path, const QByteArray& content, QString* error)
{
    QSaveFile file(path);
    const bool written = QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
                         && file.write(content) == content.size()
                         // commit() does not see a failure of the buffered write's last flush: it would put a
                         // cut-short file in place of the good one.
                         && file.flush() && file.commit();
    if (!written) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
    }
    return written;
}

} // namespace orvane
