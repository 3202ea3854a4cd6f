#pragma once

#include "platform/process_controller.h"

#include <string>

namespace orvane {

// Closes applications with the system's taskkill.exe ("/IM <name>.exe /F"), started directly, never through a
// shell. taskkill does not say how many processes it ended: a success counts as one.
class Win32ProcessController final : public ProcessController {
public:
    int closeApplication(const QString& executableName) override;

private:
    // "<name>.exe" in lower case, or empty when the name is empty or could select other images (wildcards,
    // quotes, path characters).
    static std::wstring imageName(const std::wstring& executableName);
    static bool runTaskkill(const std::wstring& imageName);
};

} // namespace orvane
