#pragma once

#include "platform/url_launcher.h"

namespace orvane {

// Opens addresses with the shell's "open" verb, which says at once whether a handler took it.
class Win32UrlLauncher final : public UrlLauncher {
public:
    void launch(const QString& address, std::function<void(bool opened)> done) override;
};

} // namespace orvane
