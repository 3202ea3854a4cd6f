#pragma once

#include <QObject>
#include <QSet>
#include <QString>

namespace orvane {

class ChangeBus;

// The observable part of every interface state provider: views connect to `changed` and read the
// provider's state again. Providers that mirror synced tables reload when the sync event bus names one.
//
//     m_tasks->listenToTables(bus, {u"tasks"_s, u"task_sessions"_s});
//     connect(m_tasks.get(), &ProviderBase::changed, this, &TaskPage::render);
class ProviderBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts loading the value again.
    virtual void invalidate() = 0;

    // Invalidates whenever a batch published by the bus names one of the tables; stops with the provider.
    void listenToTables(ChangeBus& bus, QSet<QString> tables);

signals:
    void changed();
};

} // namespace orvane
