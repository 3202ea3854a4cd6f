#include "store/local_data_clearing.h"

#include "core/data_generation.h"
#include "store/commands/device_commands.h"
#include "store/database_worker.h"

namespace orvane {

QCoro::Task<> clearLocalData(DatabaseWorker& store)
{
    try {
        commands::ClearAllData clearing;
        co_await store.run(std::move(clearing));
    } catch (const PastGenerationError&) {
        // cleared by the clear before it
    } catch (const std::exception& e) {
        throw LocalDataNotCleared(e.what(), storeFaultOf(e));
    }
}

} // namespace orvane
