#pragma once

#include <QCoro/QCoroTask>

namespace orvane {

class DatabaseWorker;

// Clears the local data (commands::ClearAllData), which starts its next generation. A clear asked before another
// one had run belongs to the generation that one ended, and the worker refuses it: the data it was asked to clear
// is gone already, so that refusal is the clear done, not a failure. A real failure is thrown.
QCoro::Task<> clearLocalData(DatabaseWorker& store);

} // namespace orvane
