#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

namespace orvane {

class Clock;
class Timer;

// Where a change of a table came from: this device's own write, or rows that sync brought from the backend.
enum class ChangeOrigin { Local, Remote };

// The one channel through which every change of a table becomes known. The store publishes its committed writes
// (once per job), sync publishes what it merged. Each change is published at once on tableChanged with its
// origin; the names gathered are published together on tablesChanged once 100 ms pass without a new one, so
// that a sync touching twelve tables makes each listener reload once.
//
//     bus.publish({u"tasks"_s}, ChangeOrigin::Local);
//     connect(&bus, &ChangeBus::tablesChanged, this, [this](const QSet<QString>& tables) {
//         if (tables.contains(u"tasks"_s)) reload();
//     });
class ChangeBus final : public QObject {
    Q_OBJECT
public:
    static constexpr int kBatchDelayMs = 100;

    explicit ChangeBus(const Clock& clock, QObject* parent = nullptr);
    ~ChangeBus() override;

    void publish(const QSet<QString>& tables, ChangeOrigin origin);
    void notifyTable(const QString& table, ChangeOrigin origin = ChangeOrigin::Remote);

signals:
    void tableChanged(const QString& table, orvane::ChangeOrigin origin);
    void tablesChanged(const QSet<QString>& tables);

private:
    void publishBatch();

    std::unique_ptr<Timer> m_batchTimer;
    QSet<QString> m_pending;
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::ChangeOrigin)
