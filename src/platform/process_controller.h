#pragma once

#include <QString>

namespace orvane {

// Closes a running application of the current user, identified by its executable's base name.
class ProcessController {
public:
    virtual ~ProcessController() = default;
    // Asks every matching process to end; returns how many were asked (1 for "some" where the system cannot
    // count). Never runs a shell.
    virtual int closeApplication(const QString& executableName) = 0;
};

} // namespace orvane
