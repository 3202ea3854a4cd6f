#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace orvane {

// Opens an address from outside (a notice's action, an update page) only when it is https; anything else
// does nothing. The opener defaults to the desktop's browser.
using UrlOpener = std::function<void(const QUrl&)>;
bool openHttpsLink(const QString& address, const UrlOpener& opener = {});

} // namespace orvane
