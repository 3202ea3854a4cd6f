#include "core/change_bus.h"

#include "core/clock.h"

#include <chrono>

namespace orvane {

ChangeBus::ChangeBus(const Clock& clock, QObject* parent) : QObject(parent), m_batchTimer(clock.createTimer())
{
    m_batchTimer->setSingleShot(true);
    m_batchTimer->setCallback([this] { publishBatch(); });
}

ChangeBus::~ChangeBus() = default;

void ChangeBus::publish(const QSet<QString>& tables, ChangeOrigin origin)
{
    if (tables.isEmpty())
        return;
    m_pending.unite(tables);
    m_batchTimer->start(std::chrono::milliseconds(kBatchDelayMs));
    for (const QString& table : tables)
        emit tableChanged(table, origin);
}

void ChangeBus::notifyTable(const QString& table, ChangeOrigin origin)
{
    publish({table}, origin);
}

void ChangeBus::publishBatch()
{
    if (m_pending.isEmpty())
        return;
    const QSet<QString> batch = std::exchange(m_pending, {});
    emit tablesChanged(batch);
}

} // namespace orvane
