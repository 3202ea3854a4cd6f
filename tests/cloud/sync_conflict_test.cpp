#include "sync_fixture.h"

#include "cloud/sync/synced_table_catalogue.h"
#include "core/app_log_service.h"
#include "store/commands/settings_commands.h"
#include "store/commands/usage_type_commands.h"
#include "store/setting_keys.h"

#include <QFile>

#include <ostream>
#include <tuple>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

// Two devices edit the same task, one after the other (or at the same millisecond), each without seeing the
// other's edit, then both sync: the later edit must end up on both devices and on the backend.
enum class Edit { Rename, Complete, Delete };

struct ConflictCase {
    const char* name;
    Edit a;              // device A's edit, made first
    Edit b;              // device B's edit, made 1 s later (or at the same time)
    bool sameTime;
    bool olderSyncsFirst; // A (the older edit) reaches the backend first; else B was online and A offline
    bool perTable;       // through the per-table path (instant sync) instead of the batch exchange
    const char* title;   // expected everywhere
    const char* status;
    bool deleted;
};

class SyncConflict : public SyncTest, public ::testing::WithParamInterface<ConflictCase> {
protected:
    void edit(SyncDevice& device, Edit what, const QString& title)
    {
        device.write([this, what, title](SqliteService& s) {
            switch (what) {
            case Edit::Rename: s.tasks().updateTaskDetails(m_id, title, std::nullopt, false); break;
            case Edit::Complete: s.tasks().updateTaskStatus(m_id, u"completed"_s); break;
            case Edit::Delete: s.tasks().deleteTask(m_id); break;
            }
        });
    }

    void sync(SyncDevice& device, bool perTable)
    {
        if (perTable) {
            runTask(device.engine().uploadChanges(device.engine().bind(u"test"_s), u"tasks"_s));
            runTask(device.engine().downloadChanges(device.engine().bind(u"test"_s), u"tasks"_s));
        } else {
            runTask(device.sync->syncBidirectionalIncremental());
        }
        clock.advance(10);
    }

    QString m_id; // the task both devices edit
};

TEST_P(SyncConflict, TheLaterEditWinsEverywhereAndNoRowVanishes)
{
    const ConflictCase c = GetParam();
    SyncDevice& a = addDevice(u"linux-a"_s);
    SyncDevice& b = addDevice(u"linux-b"_s);
    m_id = a.addTask(u"Original"_s);
    sync(a, false);
    sync(b, false);
    ASSERT_TRUE(b.row(u"tasks"_s, u"id"_s, m_id).has_value());

    clock.advance(1000);
    edit(a, c.a, u"A title"_s);
    if (!c.sameTime)
        clock.advance(1000);
    edit(b, c.b, u"B title"_s);
    clock.advance(1000);

    SyncDevice& first = c.olderSyncsFirst ? a : b;
    SyncDevice& second = c.olderSyncsFirst ? b : a;
    sync(first, c.perTable);
    sync(second, c.perTable);
    sync(first, c.perTable);
    sync(second, c.perTable);

    const auto check = [&c](const QVariantMap& row, const char* where) {
        EXPECT_EQ(row.value(u"title"_s).toString(), QString::fromLatin1(c.title)) << where;
        EXPECT_EQ(row.value(u"status"_s).toString(), QString::fromLatin1(c.status)) << where;
        EXPECT_EQ(synced::isDeleted(row.value(u"is_deleted"_s)), c.deleted) << where;
    };
    for (SyncDevice* device : {&a, &b}) {
        const auto row = device->row(u"tasks"_s, u"id"_s, m_id);
        ASSERT_TRUE(row.has_value()) << "a row vanished without a tombstone";
        check(*row, device == &a ? "device A" : "device B");
        EXPECT_EQ(runTask(device->engine().pendingUploadCount()), 0) << "a superseded change waits to go up";
    }
    const QList<QJsonObject> stored = server->rows(u"tasks"_s);
    ASSERT_EQ(stored.size(), 1);
    check(synced::fromServerRow(stored.first()), "backend");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyncConflict,
    ::testing::Values(
        ConflictCase{"edit_edit_older_offline", Edit::Rename, Edit::Rename, false, false, false, "B title",
                     "pending", false},
        ConflictCase{"edit_edit_newer_offline", Edit::Rename, Edit::Rename, false, true, false, "B title", "pending",
                     false},
        ConflictCase{"edit_edit_per_table", Edit::Rename, Edit::Rename, false, false, true, "B title", "pending",
                     false},
        ConflictCase{"status_then_rename", Edit::Complete, Edit::Rename, false, false, false, "B title", "pending",
                     false},
        ConflictCase{"rename_then_status", Edit::Rename, Edit::Complete, false, false, false, "Original",
                     "completed", false},
        ConflictCase{"edit_then_delete", Edit::Rename, Edit::Delete, false, false, false, "Original", "pending",
                     true},
        ConflictCase{"edit_then_delete_per_table", Edit::Rename, Edit::Delete, false, true, true, "Original",
                     "pending", true},
        ConflictCase{"delete_then_edit", Edit::Delete, Edit::Rename, false, false, false, "B title", "pending",
                     false},
        ConflictCase{"delete_then_edit_older_first", Edit::Delete, Edit::Rename, false, true, false, "B title",
                     "pending", false},
        ConflictCase{"equal_times_later_device_wins", Edit::Rename, Edit::Rename, true, true, false, "B title",
                     "pending", false},
        ConflictCase{"equal_times_either_order", Edit::Rename, Edit::Rename, true, false, false, "B title",
                     "pending", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The conflicts logged (about one row, when given).
QStringList conflictLogLines(const QString& recordId = {})
{
    AppLogService::waitForWrites();
    QFile log(AppLogService::currentLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QStringList conflicts = QString::fromUtf8(log.readAll()).split(u'\n').filter(u"同步冲突"_s);
    return recordId.isEmpty() ? conflicts : conflicts.filter(recordId);
}

// Two devices that both hold one task, synced once on each.
class SharedTaskTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        a = &addDevice(u"linux-a"_s);
        b = &addDevice(u"linux-b"_s);
        id = a->addTask(u"Original"_s);
        runTask(a->sync->syncBidirectionalIncremental());
        runTask(b->sync->syncBidirectionalIncremental());
    }
    void rename(SyncDevice& device, const QString& title)
    {
        device.write([this, title](SqliteService& s) { s.tasks().updateTaskDetails(id, title, std::nullopt, false); });
    }
    QString title(SyncDevice& device) { return device.row(u"tasks"_s, u"id"_s, id)->value(u"title"_s).toString(); }

    SyncDevice* a = nullptr;
    SyncDevice* b = nullptr;
    QString id; // the task both devices edit
};

// The backend's copy of a device's own write meets that device's pending row often: its earlier edit of a row
// it edits again, or the echo of the edit it has just sent. Neither is a conflict; two devices' edits are.
TEST_F(SharedTaskTest, OnlyEditsOfTwoDevicesMeetingAreLoggedAsConflicts)
{
    clock.advance(1000);
    rename(*a, u"Edited on A"_s);
    runTask(a->sync->syncBidirectionalIncremental()); // meets its own upload of the original
    clock.advance(1000);
    rename(*a, u"Edited on A again"_s);
    QJsonObject echo = synced::toServerRow(u"tasks"_s, *a->row(u"tasks"_s, u"id"_s, id), userId, clock.nowMs());
    echo.insert(u"hlc_device_id"_s, u"linux-a"_s);
    echo.insert(u"server_updated_at"_s, clock.nowMs());
    runTask(a->engine().applyServerChanges(a->engine().bind(u"test"_s), u"tasks"_s, {echo})); // its own edit, pushed back at the same time
    const QStringList falseConflicts = conflictLogLines(id);
    EXPECT_TRUE(falseConflicts.isEmpty()) << falseConflicts.join(u'\n').toStdString();

    clock.advance(1000);
    rename(*b, u"Edited on B"_s);
    runTask(b->sync->syncBidirectionalIncremental());
    EXPECT_FALSE(conflictLogLines(id).isEmpty()) << "B's edit met A's and was not logged";
    EXPECT_EQ(title(*b), u"Edited on B"_s);
}

// One row of each way a local write treats the row's sync columns: a task is updated in place, a category and a
// setting are written whole again (their server time goes back to 0 until the next sync).
struct SharedRow {
    const char* name;
    const char* table;
    const char* keyColumn;
    const char* key;
    const char* column;
};

void PrintTo(const SharedRow& row, std::ostream* out)
{
    *out << row.name;
}

// How each device's edit travels: by the periodic full sync on both sides, by instant (per-table) syncs on both,
// or up by the editor's instant sync and down on the other device by its periodic full sync.
enum class Travel { FullSync, PerTable, InstantThenPeriodic };

std::string travelName(Travel travel)
{
    switch (travel) {
    case Travel::FullSync: return "FullSync";
    case Travel::PerTable: return "PerTable";
    case Travel::InstantThenPeriodic: return "InstantThenPeriodic";
    }
    return {};
}

void PrintTo(Travel travel, std::ostream* out)
{
    *out << travelName(travel);
}

class EditsInTurn : public SyncTest, public ::testing::WithParamInterface<std::tuple<SharedRow, Travel>> {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        a = &addDevice(u"linux-a"_s);
        b = &addDevice(u"linux-b"_s);
        if (table() == u"tasks"_s)
            m_key = a->addTask(u"Original"_s);
        else
            m_key = QString::fromLatin1(row().key);
        clock.advance(1000);
        edit(*a, u"first"_s); // the row exists on the backend before the devices take turns
        runTask(a->sync->syncBidirectionalIncremental());
        runTask(b->sync->syncBidirectionalIncremental());
        ASSERT_EQ(value(*b), expected(u"first"_s));
    }
    const SharedRow& row() const { return std::get<0>(GetParam()); }
    QString table() const { return QString::fromLatin1(row().table); }
    void edit(SyncDevice& device, const QString& text)
    {
        const QString table = this->table();
        if (table == u"tasks"_s) {
            device.write([this, text](SqliteService& s) {
                s.tasks().updateTaskDetails(m_key, text, std::nullopt, false);
            });
        } else if (table == u"usage_types"_s)
            device.write(commands::UpdateUsageType{m_key, expected(text), std::nullopt, clock.now()});
        else
            device.write(commands::SaveSettings{.texts = {{m_key, text}}});
    }
    // The value an edit with the text stores: a category takes a colour of its own for each text.
    QString expected(const QString& text) const
    {
        if (table() != u"usage_types"_s)
            return text;
        return u"#%1"_s.arg(qHash(text) % 0xFFFFFF, 6, 16, QChar(u'0')).toUpper();
    }
    QString value(SyncDevice& device)
    {
        const auto local = device.row(table(), QString::fromLatin1(row().keyColumn), m_key);
        return local ? local->value(QString::fromLatin1(row().column)).toString() : QString();
    }
    void sync(SyncDevice& device, bool editor)
    {
        const Travel travel = std::get<1>(GetParam());
        if (travel == Travel::PerTable || (travel == Travel::InstantThenPeriodic && editor)) {
            runTask(device.engine().uploadChanges(device.engine().bind(u"test"_s), table()));
            runTask(device.engine().downloadChanges(device.engine().bind(u"test"_s), table()));
        } else {
            runTask(device.sync->syncBidirectionalIncremental());
        }
    }
    QStringList conflicts() { return conflictLogLines(m_key); }
    // A edits, then B a second later, neither seeing the other's edit; then each syncs once, A first (B's edit
    // goes up at once, A's with its periodic sync): B's version is the backend's newest, which A has not seen.
    void meet(const QString& onA, const QString& onB)
    {
        clock.advance(1000);
        edit(*a, onA);
        clock.advance(1000);
        edit(*b, onB);
        for (SyncDevice* device : {a, b})
            sync(*device, device == b);
    }
    // Each device syncs once more: each holds what the other sent.
    void catchUp()
    {
        for (SyncDevice* device : {a, b})
            sync(*device, device == b);
    }
    // The devices take turns, `first` first, each editing the row `pauseMs` after the last edit, once its store
    // holds that edit.
    void editInTurn(int turns, SyncDevice& first, qint64 pauseMs, const QString& text)
    {
        SyncDevice& second = &first == a ? *b : *a;
        for (int turn = 0; turn < turns; ++turn) {
            SyncDevice& editor = turn % 2 == 0 ? first : second;
            SyncDevice& other = turn % 2 == 0 ? second : first;
            const QString edited = text.arg(turn);
            clock.advance(pauseMs);
            edit(editor, edited);
            sync(editor, true);
            clock.advance(1000);
            sync(other, false);
            ASSERT_EQ(value(other), expected(edited));
        }
    }

    SyncDevice* a = nullptr;
    SyncDevice* b = nullptr;
    QString m_key;
};

// The devices take turns, each editing the row only once its store holds the other's last edit: no two edits
// ever met.
TEST_P(EditsInTurn, AreNeverLoggedAsConflicts)
{
    ASSERT_NO_FATAL_FAILURE(editInTurn(8, *b, 1000, u"Edit %1"_s));
    const QStringList logged = conflicts();
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
}

// Both devices set the same value without seeing each other's edit: no conflict, and none later, when each edits
// again in turn long after the meeting, whether A's next edit comes before it took in B's equal version (which
// says what A's edit started from) or after.
TEST_P(EditsInTurn, ASameValueMeetingLeavesNothingForLaterEditsToMeet)
{
    meet(u"Same"_s, u"Same"_s);
    ASSERT_TRUE(conflicts().isEmpty()) << conflicts().join(u'\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(editInTurn(4, *a, 95'000, u"Later %1"_s));
    EXPECT_TRUE(conflicts().isEmpty()) << conflicts().join(u'\n').toStdString();

    meet(u"Again"_s, u"Again"_s);
    catchUp();
    ASSERT_NO_FATAL_FAILURE(editInTurn(4, *a, 95'000, u"Last %1"_s));
    EXPECT_TRUE(conflicts().isEmpty()) << conflicts().join(u'\n').toStdString();
}

// Both devices set different values without seeing each other's edit: one meeting, logged once, whichever way
// the edits travel, and the later edit on both devices.
TEST_P(EditsInTurn, EditsThatMeetAreLoggedOnce)
{
    meet(u"On A"_s, u"On B"_s);
    catchUp();
    EXPECT_EQ(value(*a), expected(u"On B"_s));
    EXPECT_EQ(value(*b), expected(u"On B"_s));
    EXPECT_EQ(conflicts().size(), 1) << conflicts().join(u'\n').toStdString();

    ASSERT_NO_FATAL_FAILURE(editInTurn(2, *a, 95'000, u"After %1"_s));
    EXPECT_EQ(conflicts().size(), 1) << conflicts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    SyncTest, EditsInTurn,
    ::testing::Combine(::testing::Values(SharedRow{"task", "tasks", "id", "", "title"},
                                         SharedRow{"category", "usage_types", "id", "work", "color"},
                                         SharedRow{"setting", "app_settings", "key", "tz_offset_minutes", "value"}),
                       ::testing::Values(Travel::FullSync, Travel::PerTable, Travel::InstantThenPeriodic)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + travelName(std::get<1>(info.param));
    });

// Two devices edit the task without seeing each other's edit; B's arrives on A through realtime, and A's sync
// then fetches it once more before uploading. Each meeting is one conflict in the log, whichever edit wins.
struct OverlapCase {
    const char* name;
    bool localEditLater; // A edits after B: A's edit wins and goes up; else B's replaces A's
};

class OverlappingEdits : public SharedTaskTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlappingEdits, AreLoggedOncePerMeeting)
{
    runTask(a->sync->startRealtimeSync());
    ASSERT_TRUE(waitUntil([&] { return server->realtimeChannelCount() == 3; }));
    constexpr int kMeetings = 3;
    for (int meeting = 1; meeting <= kMeetings; ++meeting) {
        clock.advance(1000);
        rename(GetParam().localEditLater ? *b : *a, u"First %1"_s.arg(meeting));
        clock.advance(1000);
        rename(GetParam().localEditLater ? *a : *b, u"Second %1"_s.arg(meeting));
        clock.advance(1000);
        runTask(b->sync->syncBidirectionalIncremental());
        ASSERT_TRUE(waitUntil([&] { return conflictLogLines(id).size() >= meeting; })) << "the push met no edit";
        runTask(a->sync->syncBidirectionalIncremental());
        runTask(b->sync->syncBidirectionalIncremental());
        waitUntil([&] { return false; }, 100); // a push of A's upload, if any, is applied
        EXPECT_EQ(conflictLogLines(id).size(), meeting) << conflictLogLines(id).join(u'\n').toStdString();
        for (SyncDevice* device : {a, b})
            EXPECT_EQ(title(*device), u"Second %1"_s.arg(meeting));
    }
    runTask(a->sync->stopRealtimeSync());
}

INSTANTIATE_TEST_SUITE_P(SyncTest, OverlappingEdits,
                         ::testing::Values(OverlapCase{"local_edit_wins", true},
                                           OverlapCase{"server_edit_wins", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both devices switch cloud sync on (as every device of the fixture does) and set the same interval and time
// zone, not knowing of each other: equal values are no conflict. A setting they set differently is one.
TEST_F(SyncTest, EqualValuesSetOnTwoDevicesAreNoConflict)
{
    SyncDevice& a = addDevice(u"linux-a"_s);
    SyncDevice& b = addDevice(u"linux-b"_s);
    const auto set = [this](SyncDevice& device, int idleMinutes) {
        clock.advance(1000);
        device.write(commands::SaveSettings{.texts = {{u"tz_offset_minutes"_s, u"480"_s}},
                                            .numbers = {{setting_keys::kSyncInterval, 600},
                                                        {setting_keys::kIdleThresholdMinutes, idleMinutes}}});
    };
    set(a, 5);
    set(b, 10);
    for (SyncDevice* device : {&a, &b, &a, &b})
        runTask(device->sync->syncBidirectionalIncremental());

    const QStringList logged = conflictLogLines();
    ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged.first().contains(setting_keys::kIdleThresholdMinutes)) << logged.first().toStdString();
}

// A device installed after the account already holds the user's choices makes its own default categories and
// first-run answers, later than the user's edits on the first device. Signing in must not push those defaults
// over the account's rows, while a real edit made on the new device before it signed in still wins when later.
struct NewDeviceCase {
    const char* name;
    bool guideAfterFirstSync; // the new device finishes its first-run guide after its first sync (signed in there)
};

class SyncNewDevice : public SyncTest, public ::testing::WithParamInterface<NewDeviceCase> {
protected:
    static void finishGuide(SyncDevice& device, const QString& scenario)
    {
        device.write(commands::SaveSettings{.texts = {{setting_keys::kUserScenario, scenario}},
                                            .flags = {{setting_keys::kOnboardingCompleted, true}}});
    }
    void recolour(SyncDevice& device, const QString& typeId, const QString& color)
    {
        device.write(commands::UpdateUsageType{typeId, color, std::nullopt, clock.now()});
    }
    void sync(SyncDevice& device)
    {
        runTask(device.sync->syncBidirectionalIncremental());
        clock.advance(10);
    }
};

TEST_P(SyncNewDevice, TheAccountsChoicesSurviveAndARealEditThereStillWins)
{
    SyncDevice& a = addDevice(u"linux-a"_s);
    finishGuide(a, u"student"_s);
    sync(a);
    clock.advance(1000);
    recolour(a, u"work"_s, u"#111111"_s);
    recolour(a, u"learning"_s, u"#222222"_s);
    sync(a);

    clock.advance(60'000);
    SyncDevice& b = addDevice(u"linux-b"_s); // its defaults are made now, after every edit on A
    if (!GetParam().guideAfterFirstSync)
        finishGuide(b, u"worker"_s);
    clock.advance(1000);
    recolour(b, u"learning"_s, u"#333333"_s); // edited on B before it ever synced, later than A's edit
    sync(b);
    if (GetParam().guideAfterFirstSync) {
        finishGuide(b, u"worker"_s);
        sync(b);
    }
    sync(a);
    sync(b);

    const auto serverValue = [this](const QString& table, const QString& keyColumn, const QString& key,
                                    const QString& column) {
        for (const QJsonObject& row : server->rows(table)) {
            if (row.value(keyColumn).toString() == key)
                return row.value(column).toString();
        }
        return QString();
    };
    struct Expected {
        const char* table;
        const char* keyColumn;
        const char* key;
        const char* column;
        const char* value;
    };
    const Expected expected[] = {
        {"usage_types", "id", "work", "color", "#111111"},
        {"usage_types", "id", "learning", "color", "#333333"},
        {"usage_types", "id", "life", "color", "#EC4899"},
        {"app_settings", "key", "user_scenario", "value", "student"},
        {"app_settings", "key", "onboarding_completed", "value", "1"},
    };
    for (const Expected& e : expected) {
        const QString table = QString::fromLatin1(e.table), keyColumn = QString::fromLatin1(e.keyColumn),
                      key = QString::fromLatin1(e.key), column = QString::fromLatin1(e.column);
        EXPECT_EQ(serverValue(table, keyColumn, key, column), QString::fromLatin1(e.value))
            << e.key << " on the backend";
        for (SyncDevice* device : {&a, &b}) {
            const auto row = device->row(table, keyColumn, key);
            ASSERT_TRUE(row.has_value()) << e.key;
            EXPECT_EQ(row->value(column).toString(), QString::fromLatin1(e.value))
                << e.key << (device == &a ? " on A" : " on B");
            EXPECT_FALSE(synced::isDeleted(row->value(u"is_deleted"_s))) << e.key;
        }
    }
    EXPECT_EQ(runTask(b.engine().pendingUploadCount()), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncNewDevice,
                         ::testing::Values(NewDeviceCase{"guide_before_sign_in", false},
                                           NewDeviceCase{"guide_after_first_sync", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane::test
