#pragma once

#include "platform/url_launcher.h"

#include <chrono>

namespace orvane {

// Opens addresses with `xdg-open`, started with the address as its one argument, and judges by its exit status:
// 0 opened, anything else (3: no method available) or a failed start did not. Some handlers keep xdg-open running
// for as long as the browser runs: still running after `handlerStarted`, it has found one.
class XdgOpenLauncher final : public UrlLauncher {
public:
    explicit XdgOpenLauncher(QString program = QStringLiteral("xdg-open"),
                             std::chrono::milliseconds handlerStarted = std::chrono::seconds(3));

    void launch(const QString& address, std::function<void(bool opened)> done) override;

private:
    QString m_program;
    std::chrono::milliseconds m_handlerStarted;
};

} // namespace orvane
