#include "core/file_write.h"

#include <cerrno>
#include <system_error>

namespace orvane {

bool writeWhole(QFileDevice& file, QByteArrayView data, QString* error)
{
    errno = 0;
    if (file.write(data.data(), data.size()) == data.size() && file.flush())
        return true;
    // The last call to the system is the one that failed; without one (a file not open, an earlier failure kept
    // by the device) the device's own reason stands.
    const int systemError = errno;
    if (error)
        *error = systemError != 0 ? QString::fromStdString(std::generic_category().message(systemError))
                                  : file.errorString();
    return false;
}

} // namespace orvane
