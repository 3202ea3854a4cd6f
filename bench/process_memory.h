#pragma once

#include <fstream>
#include <string>

namespace orvane::bench {

// A figure of /proc/<process>/status in kB ("VmRSS", "VmHWM", "RssAnon"), of this process unless another's id is
// given; -1 when it cannot be read.
inline long statusKb(const char* field, const std::string& process = "self")
{
    std::ifstream status("/proc/" + process + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

// Sets the peak resident size back to the current one and returns that size in kB: the start of a measurement
// of peak growth (statusKb("VmHWM") minus this).
inline long startPeakMeasurement()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusKb("VmRSS");
}

} // namespace orvane::bench
