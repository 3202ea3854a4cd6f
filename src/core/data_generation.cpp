#include "core/data_generation.h"

#include "core/app_log_service.h"

using namespace Qt::StringLiterals;

namespace orvane {

void DataGeneration::Stamp::ensureCurrent(const QString& what) const
{
    if (isCurrent())
        return;
    AppLogService::logSystem(u"Refused work of cleared local data"_s, {{u"work"_s, what}});
    throw PastGenerationError();
}

void DataGeneration::advance(qint64 atMs)
{
    // The start first: whoever sees the new number also sees when it began.
    m_state->startedAtMs.store(atMs);
    m_state->number.fetch_add(1);
}

} // namespace orvane
