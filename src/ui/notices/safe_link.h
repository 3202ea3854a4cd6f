#pragma once

#include "ui/kit/kit_texts.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace orvane {

class UrlOpener;

// Opens an address from outside (a notice's action, an update page) only when it is https with a host;
// anything else does nothing. Where the desktop cannot open it, the context's window says so (`failure`) and
// shows the address to copy. True when it opened.
QCoro::Task<bool> openHttpsLink(QWidget* context, QString address, UrlOpener& opener,
                                Bi failure = text::kCannotOpenPage);

} // namespace orvane
