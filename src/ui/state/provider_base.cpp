#include "ui/state/provider_base.h"

#include "core/change_bus.h"

namespace orvane {

void ProviderBase::listenToTables(ChangeBus& bus, QSet<QString> tables)
{
    connect(&bus, &ChangeBus::tablesChanged, this, [this, tables = std::move(tables)](const QSet<QString>& names) {
        if (names.intersects(tables))
            invalidate();
    });
}

} // namespace orvane
