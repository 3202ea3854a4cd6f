#include "platform/x11/proc_executable.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>

using namespace Qt::StringLiterals;

namespace orvane {

std::optional<QString> procExecutablePath(qint64 pid)
{
    const QByteArray dir = "/proc/" + QByteArray::number(pid);
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    auto path = procExecutablePathAt(fd);
    ::close(fd);
    return path;
}

std::optional<QString> procExecutablePathAt(int procDirFd)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlinkat(procDirFd, "exe", buffer, sizeof buffer);
    if (length <= 0 || length == ssize_t(sizeof buffer))
        return std::nullopt;
    QString path = QString::fromLocal8Bit(buffer, length);
    if (path.endsWith(u" (deleted)"_s))
        path.chop(10);
    return path;
}

} // namespace orvane
