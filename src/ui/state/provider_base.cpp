#include "ui/state/provider_base.h"

#include "core/sync_event_bus.h"

namespace orvane {

void ProviderBase::listenToTables(SyncEventBus& bus, QSet<QString> tables)
{
    connect(&bus, &SyncEventBus::tablesChanged, this, [this, tables = std::move(tables)](const QSet<QString>& names) {
        if (names.intersects(tables))
            invalidate();
    });
}

} // namespace orvane
