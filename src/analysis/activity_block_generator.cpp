#include "analysis/activity_block_generator.h"

#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/date_format.h"
#include "core/failure_log.h"
#include "store/database_worker.h"

#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

const QString kLogCategory = u"ActivityBlock"_s;
const QUuid kUrlNamespace(u"6ba7b811-9dad-11d1-80b4-00c04fd430c8"_s);

qint64 ms(const QDateTime& at)
{
    return at.toMSecsSinceEpoch();
}

void addDistinct(QStringList& into, const QStringList& names)
{
    for (const QString& name : names)
        if (!into.contains(name))
            into.append(name);
}

struct Segment {
    qint64 start = 0;
    qint64 end = 0;
    QList<const UsageEvent*> events;
};

// Cuts a session at the starts and ends of the task sessions that lie inside it.
QList<Segment> segmentByTasks(const ActivityBlockGenerator::Session& session, const QList<TaskSession>& tasks,
                              qint64 nowMs)
{
    QList<qint64> cuts{session.start, session.end};
    for (const TaskSession& task : tasks) {
        const qint64 start = ms(task.startTime);
        const qint64 end = task.endTime ? ms(*task.endTime) : nowMs;
        if (!(start < session.end && session.start < end))
            continue;
        for (qint64 point : {start, end})
            if (point > session.start && point < session.end)
                cuts.append(point);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    QList<Segment> segments;
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
        Segment segment{cuts[i], cuts[i + 1], {}};
        for (const UsageEvent* event : session.events)
            if (ms(event->startTime) < segment.end && segment.start < ms(event->endTime))
                segment.events.append(event);
        segments.append(std::move(segment));
    }
    return segments;
}

// Five-minute windows, each labelled with its dominant usage type; neighbouring windows of one type merge.
QList<ActivityBlockGenerator::RawBlock> slidingWindowSplit(const Segment& segment)
{
    QList<ActivityBlockGenerator::RawBlock> blocks;
    if (segment.events.isEmpty() || segment.end <= segment.start)
        return blocks;
    std::optional<ActivityBlockGenerator::RawBlock> open;
    for (qint64 windowStart = segment.start; windowStart < segment.end;
         windowStart += ActivityBlockGenerator::kWindowMs) {
        const qint64 windowEnd = std::min(windowStart + ActivityBlockGenerator::kWindowMs, segment.end);
        QList<std::pair<QString, qint64>> totals; // first seen first
        QStringList apps;
        QStringList titles;
        for (const UsageEvent* event : segment.events) {
            const qint64 overlap = std::min(ms(event->endTime), windowEnd) - std::max(ms(event->startTime), windowStart);
            if (overlap <= 0)
                continue;
            auto found = std::find_if(totals.begin(), totals.end(),
                                      [&](const auto& total) { return total.first == event->type; });
            if (found == totals.end())
                totals.append({event->type, overlap});
            else
                found->second += overlap;
            const QString name = event->displayAppName();
            if (!apps.contains(name))
                apps.append(name);
            if (event->title && !event->title->isEmpty())
                titles.append(*event->title);
        }
        if (totals.isEmpty())
            continue;
        // Ties go to the type seen later.
        auto best = totals.cbegin();
        for (auto it = totals.cbegin(); it != totals.cend(); ++it)
            if (it->second >= best->second)
                best = it;
        const QString dominant = best->first;
        if (open && open->usageTypeId == dominant) {
            open->end = windowEnd;
            addDistinct(open->apps, apps);
            open->titles.append(titles);
            continue;
        }
        if (open)
            blocks.append(*open);
        open = ActivityBlockGenerator::RawBlock{windowStart, windowEnd, dominant, {}, u"activity"_s, apps, titles};
    }
    if (open)
        blocks.append(*open);
    return blocks;
}

} // namespace

ActivityBlockGenerator::ActivityBlockGenerator(DatabaseWorker& store, const Clock& clock, UserIdSource currentUserId)
    : m_store(store), m_clock(clock), m_currentUserId(std::move(currentUserId))
{
}

QList<ActivityBlockGenerator::Session> ActivityBlockGenerator::detectSessions(const QList<UsageEvent>& events)
{
    QList<const UsageEvent*> active;
    for (const UsageEvent& event : events)
        if (event.category != u"idle"_s)
            active.append(&event);
    std::stable_sort(active.begin(), active.end(),
                     [](const UsageEvent* a, const UsageEvent* b) { return a->startTime < b->startTime; });
    QList<Session> sessions;
    for (const UsageEvent* event : active) {
        const qint64 start = ms(event->startTime);
        const qint64 end = ms(event->endTime);
        if (sessions.isEmpty() || start > sessions.last().end + kSessionGapMs) {
            sessions.append(Session{start, end, {event}});
            continue;
        }
        Session& current = sessions.last();
        current.events.append(event);
        current.end = std::max(current.end, end);
    }
    return sessions;
}

QList<ActivityBlockGenerator::RawBlock> ActivityBlockGenerator::buildRawBlocks(
    const QList<Session>& sessions, const QList<TaskSession>& taskSessions,
    const QHash<QString, UsageType>& typesById, qint64 nowMs)
{
    QList<RawBlock> blocks;
    for (const Session& session : sessions)
        for (const Segment& segment : segmentByTasks(session, taskSessions, nowMs))
            blocks.append(slidingWindowSplit(segment));
    blocks.removeIf([](const RawBlock& block) {
        return block.blockType == u"activity"_s && block.end - block.start < kMinActivityMs;
    });
    for (RawBlock& block : blocks) {
        if (!block.usageTypeId)
            block.label = u"Activity"_s;
        else if (const auto type = typesById.constFind(*block.usageTypeId); type != typesById.constEnd())
            block.label = type->label;
        else
            block.label = *block.usageTypeId;
    }
    for (qsizetype i = 0; i + 1 < sessions.size(); ++i)
        if (sessions[i].end < sessions[i + 1].start)
            blocks.append(RawBlock{sessions[i].end, sessions[i + 1].start, std::nullopt, u"Break"_s, u"break"_s, {}, {}});
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const RawBlock& a, const RawBlock& b) { return a.start < b.start; });
    return blocks;
}

QString ActivityBlockGenerator::blockId(const QString& owner, const QString& date, qint64 startMs)
{
    const QString name = u"block:"_s + owner + u':' + date + u':' + QString::number(startMs);
    return QUuid::createUuidV5(kUrlNamespace, name).toString(QUuid::WithoutBraces);
}

QCoro::Task<QList<ActivityBlock>> ActivityBlockGenerator::generateForDate(QDateTime day)
{
    const QDate date = day.toLocalTime().date();
    const QString dateText = formatDate(date);
    const QString userId = m_currentUserId ? m_currentUserId() : QString();
    const QString owner = userId.isEmpty() ? u"local"_s : userId;
    const std::optional<QString> deviceId = m_store.currentDeviceId();
    const qint64 now = m_clock.nowMs();
    try {
        auto job = [date, dateText, owner, deviceId, now](SqliteService& store) {
            return generate(store, date, dateText, owner, deviceId, now);
        };
        const Outcome outcome = co_await m_store.run(std::move(job));
        if (outcome.eventCount > 0)
            AppLogService::add(u"活动分块生成完成"_s, kLogCategory,
                               {{u"date"_s, dateText},
                                {u"event_count"_s, outcome.eventCount},
                                {u"session_count"_s, outcome.sessionCount},
                                {u"block_count"_s, outcome.blockCount},
                                {u"changed"_s, outcome.changed.size()},
                                {u"unchanged"_s, outcome.unchanged},
                                {u"deleted_stale"_s, outcome.staleCount}});
        co_return outcome.changed;
    } catch (const std::exception& e) {
        logWorkFailure(u"活动分块生成失败"_s, kLogCategory, e, {{u"date"_s, dateText}});
        co_return QList<ActivityBlock>{};
    }
}

ActivityBlockGenerator::Outcome ActivityBlockGenerator::generate(SqliteService& store, const QDate& date,
                                                                 const QString& dateText, const QString& owner,
                                                                 const std::optional<QString>& deviceId, qint64 now)
{
    Outcome outcome;
    const QList<UsageEvent> events = store.usageEvents().getEventsForDate(date);
    outcome.eventCount = events.size();
    if (events.isEmpty()) {
        store.activityBlocks().deleteBlocksForDate(dateText);
        return outcome;
    }
    const QList<TaskSession> taskSessions = store.tasks().getTaskSessionsForDate(date);
    QHash<QString, UsageType> typesById;
    for (const UsageType& type : store.usageTypes().getAll())
        typesById.insert(type.id, type);

    const QList<Session> sessions = detectSessions(events);
    const QList<RawBlock> raw = buildRawBlocks(sessions, taskSessions, typesById, now);
    outcome.sessionCount = sessions.size();

    QHash<QString, ActivityBlock> stored;
    for (const ActivityBlock& block : store.activityBlocks().getBlocksForDate(dateText))
        stored.insert(block.id, block);

    QSet<QString> idsOfRun;
    QList<ActivityBlock>& changed = outcome.changed;
    for (const RawBlock& block : raw) {
        const QString id = blockId(owner, dateText, block.start);
        idsOfRun.insert(id);
        const auto previous = stored.constFind(id);
        const bool exists = previous != stored.constEnd();
        const bool enriched = exists && previous->isAiEnriched;
        const QString label = enriched ? previous->label : block.label;
        if (exists && previous->endTime == block.end && previous->usageTypeId == block.usageTypeId
            && previous->label == label && previous->blockType == block.blockType) {
            ++outcome.unchanged;
            continue;
        }
        ActivityBlock out;
        out.id = id;
        out.date = dateText;
        out.startTime = block.start;
        out.endTime = block.end;
        out.durationSeconds = std::llround(static_cast<double>(block.end - block.start) / 1000.0);
        out.usageTypeId = block.usageTypeId;
        out.label = label;
        out.description = enriched ? previous->description : std::nullopt;
        out.apps = block.apps;
        out.titles = block.titles.mid(0, 3);
        out.blockType = block.blockType;
        out.isAiEnriched = exists && previous->isAiEnriched;
        out.deviceId = deviceId;
        out.createdAt = exists ? previous->createdAt : now;
        out.updatedAt = now;
        changed.append(out);
    }
    outcome.blockCount = idsOfRun.size();

    QStringList stale;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (!idsOfRun.contains(it.key()))
            stale.append(it.key());
    outcome.staleCount = stale.size();
    if (!stale.isEmpty())
        store.activityBlocks().deleteBlocks(stale);
    if (!changed.isEmpty())
        store.activityBlocks().upsertBlocks(changed);
    return outcome;
}

} // namespace orvane
