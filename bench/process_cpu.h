#pragma once

#include <QtGlobal>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace orvane::bench {

// Processor time (user and system) a process has used so far, in seconds; -1 when it cannot be read.
inline double processCpuSeconds(qint64 pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name (field 2) may hold spaces: the fields after it are counted from its closing parenthesis.
    const auto end = text.rfind(')');
    if (end == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14 || index == 15)
            ticks += std::stod(field);
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

} // namespace orvane::bench
