#include "ui/state/recent_values.h"

#include "core/change_bus.h"

using namespace Qt::StringLiterals;

namespace orvane {

RecentValues::RecentValues(ChangeBus& bus, QObject* parent) : QObject(parent)
{
    connect(&bus, &ChangeBus::tablesChanged, this, [this](const QSet<QString>& tables) {
        if (tables.contains(u"local_account"_s))
            m_values.clear();
    });
}

} // namespace orvane
