#pragma once

#include "platform/process_controller.h"

namespace orvane {

// Closes applications by sending SIGTERM to every process of the current user whose executable's base name
// matches; this process is never one of them.
class ProcProcessController final : public ProcessController {
public:
    int closeApplication(const QString& executableName) override;
};

} // namespace orvane
