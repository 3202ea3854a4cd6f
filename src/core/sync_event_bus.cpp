#include "core/sync_event_bus.h"

#include "core/clock.h"
#include "core/synced_table_names.h"

#include <chrono>

namespace orvane {

SyncEventBus::SyncEventBus(const Clock& clock, QObject* parent)
    : QObject(parent), m_batchTimer(clock.createTimer())
{
    m_batchTimer->setSingleShot(true);
    m_batchTimer->setCallback([this] { publishBatch(); });
}

SyncEventBus::~SyncEventBus() = default;

void SyncEventBus::notifyTable(const QString& table)
{
    m_pending.insert(table);
    m_batchTimer->start(std::chrono::milliseconds(kBatchDelayMs));
    emit tableChanged(table);
}

void SyncEventBus::notifyAll()
{
    for (const QString& table : syncedTableNames()) {
        m_pending.insert(table);
        emit tableChanged(table);
    }
    m_batchTimer->start(std::chrono::milliseconds(kBatchDelayMs));
}

void SyncEventBus::publishBatch()
{
    if (m_pending.isEmpty())
        return;
    const QSet<QString> batch = std::exchange(m_pending, {});
    emit tablesChanged(batch);
}

} // namespace orvane
