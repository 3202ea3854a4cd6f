#pragma once

#include "ui/pages/settings/account/sub_page.h"

#include <QCoroTask>
#include <QPointer>

namespace orvane {

class AppContext;
class Clock;
class DatabaseWorker;

// The "Export Data" page of the account settings.
SubPage* makeExportDataPage(DatabaseWorker& store, const Clock& clock, const PageOpener& openPage);

// Asks, over the context's window, whether the local data of the account signed in before may be deleted now
// that another account signed in: says how many rows were never uploaded, offers the export (and asks again
// once the export page is closed), and answers true only when the user confirms. A window that goes away
// meanwhile answers false.
QCoro::Task<bool> confirmAccountSwitch(QPointer<QWidget> context, AppContext* app);

} // namespace orvane
