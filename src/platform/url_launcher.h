#pragma once

#include <QString>

#include <functional>

namespace orvane {

// Hands an address (https, or a local file's or folder's file: URL) to the desktop's own handler: the browser, the
// file manager. `done` is called once, from the event loop or at once, with whether a handler took it; a helper
// that starts and then finds nothing to open counts as not opened. Never runs a shell.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual void launch(const QString& address, std::function<void(bool opened)> done) = 0;
};

} // namespace orvane
