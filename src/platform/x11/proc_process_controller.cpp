#include "platform/x11/proc_process_controller.h"

#include "platform/executable_name.h"
#include "platform/x11/proc_executable.h"

#include <QDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Signals through the /proc directory's descriptor, so that a process id reused since the check cannot be hit.
bool terminate(int procDirFd, pid_t pid)
{
    if (::syscall(SYS_pidfd_send_signal, procDirFd, SIGTERM, nullptr, 0) == 0)
        return true;
    return errno == ENOSYS && ::kill(pid, SIGTERM) == 0;
}

} // namespace

int ProcProcessController::closeApplication(const QString& executableName)
{
    const QString target = executableBaseName(executableName.trimmed());
    if (target.isEmpty())
        return 0;

    const pid_t self = ::getpid();
    const uid_t user = ::getuid();
    int signalled = 0;
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid || pid == self)
            continue;
        const int fd = ::open(("/proc/" + entry.toLatin1()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_uid == user) {
            const auto executable = procExecutablePathAt(fd);
            if (executable && executableBaseName(*executable) == target && terminate(fd, pid))
                ++signalled;
        }
        ::close(fd);
    }
    return signalled;
}

} // namespace orvane
