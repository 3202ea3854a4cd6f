#pragma once

#include "store/store_fault.h"

#include <QCoro/QCoroTask>

#include <stdexcept>

namespace orvane {

class DatabaseWorker;

// The local data could not be cleared and is all still there, in its generation; fault() says what of the file kept
// it (a full disk asks the user for something else than a damaged file). The text is the store's error.
class LocalDataNotCleared final : public std::runtime_error {
public:
    LocalDataNotCleared(const std::string& error, StoreFault fault) : std::runtime_error(error), m_fault(fault) {}
    StoreFault fault() const { return m_fault; }

private:
    StoreFault m_fault;
};

// Clears the local data (commands::ClearAllData), which starts its next generation. A clear asked before another
// one had run belongs to the generation that one ended, and the worker refuses it: the data it was asked to clear
// is gone already, so that refusal is the clear done, not a failure. A real failure throws LocalDataNotCleared.
QCoro::Task<> clearLocalData(DatabaseWorker& store);

} // namespace orvane
