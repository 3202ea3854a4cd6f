#pragma once

#include <QString>

namespace orvane {

class UrlOpener;

// Opens an address from outside (a notice's action, an update page) only when it is https with a host;
// anything else does nothing. True when it was handed to the opener.
bool openHttpsLink(const QString& address, UrlOpener& opener);

} // namespace orvane
