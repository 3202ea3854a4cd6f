#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

namespace orvane {

class Clock;
class Timer;

// The process-wide bus of synced-table names. Every notified name is published at once on tableChanged;
// the names gathered are published together on tablesChanged once 100 ms pass without a new one, so that a
// sync touching twelve tables makes each listener reload once.
//
//     bus.notifyTable(u"tasks"_s);    // after a completed sync, a realtime change, a block generation
//     connect(&bus, &SyncEventBus::tablesChanged, this, [this](const QSet<QString>& tables) {
//         if (tables.contains(u"tasks"_s)) reload();
//     });
class SyncEventBus final : public QObject {
    Q_OBJECT
public:
    static constexpr int kBatchDelayMs = 100;

    explicit SyncEventBus(const Clock& clock, QObject* parent = nullptr);
    ~SyncEventBus() override;

    void notifyTable(const QString& table);
    // Names all twelve synced tables (after a full sync), published as one set.
    void notifyAll();

signals:
    void tableChanged(const QString& table);
    void tablesChanged(const QSet<QString>& tables);

private:
    void publishBatch();

    std::unique_ptr<Timer> m_batchTimer;
    QSet<QString> m_pending;
};

} // namespace orvane
