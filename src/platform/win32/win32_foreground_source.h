#pragma once

#include "platform/foreground_source.h"
#include "platform/win32/win32_foreground.h"

namespace orvane {

// The foreground window as the Windows API reports it.
class Win32ForegroundSource final : public ForegroundSource {
public:
    std::optional<ForegroundInfo> sample() override;

private:
    win32::ForegroundReader m_reader;
};

} // namespace orvane
