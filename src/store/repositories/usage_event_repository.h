#pragma once

#include "core/records/usage_event.h"
#include "core/records/usage_type_assignment.h"
#include "store/repositories/store_repository.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace orvane {

class UsageEventBatch;

// Usage events: recording, the reads of a day, and re-typing and renaming what was recorded.
class UsageEventRepository final : public StoreRepository {
public:
    using StoreRepository::StoreRepository;

    // Recording types each event from the caches and merges it with a stored row of the same segment; an event
    // that fails is logged and skipped, a batch that cannot be committed throws.
    void insertEvents(const QList<UsageEvent>& events);
    QList<UsageEvent> getEventsForDate(const QDate& day);
    qint64 getMaxTimestampForDate(const QDate& day);
    void updateTypesByKeys(const QList<UsageTypeAssignment>& changes); // re-types recorded events
    // These three need the store open already.
    void updateTypeByKey(const QString& category, const QString& key, const QString& typeId);
    // Every event of oldTypeId takes targetTypeId, in transactions of a few tens of milliseconds each, with pause
    // (see DatabaseWorker::runSliced) called between two; the events that take the old type meanwhile are
    // moved too. Stopped half-way, it leaves some events moved and the others as they were, and the same call
    // completes it.
    int migrateType(const QString& targetTypeId, const QString& oldTypeId, const std::function<void()>& pause = {});
    void updateEventCategory(const QString& eventId, const QString& typeId);
    // Every usage event of the key (any category, device and day) takes the name and is queued for upload.
    int updateAppNameByKey(const QString& key, const QString& appName);

private:
    QString insertEvent(const UsageEvent& event, UsageEventBatch* batch);
};

} // namespace orvane
