#include "transfer_fixture.h"

#include "core/text_limits.h"
#include "store/job_control.h"
#include "store/store_options.h"

namespace orvane::test {
namespace {

class DataImportTest : public TransferTest {
protected:
    QString exportAll() { return DataExportService(store(), clock()).exportData(kAllExportDataTypes, ExportFormat::Json).path; }

    std::unique_ptr<SqliteService> freshStore()
    {
        StoreOptions options;
        options.dataFolder = homePath() + u"/fresh"_s;
        options.localeName = [] { return u"en_US"_s; };
        auto fresh = std::make_unique<SqliteService>(clock(), options);
        fresh->open();
        return fresh;
    }

    ImportResult import(const QString& path, ImportMode mode, SqliteService* into = nullptr)
    {
        return DataImportService(into ? *into : store(), clock()).importFromJson(path, mode);
    }
};

TEST_F(DataImportTest, ReplaceIntoAnEmptyStoreGivesTheSameRows)
{
    fillEveryTable();
    const QString path = exportAll();
    auto fresh = freshStore();
    fresh->settings().setString(u"leftover"_s, u"gone after replace"_s);

    clock().advance(60'000);
    const ImportResult result = import(path, ImportMode::Replace, fresh.get());

    ASSERT_TRUE(result.success) << result.messages.join(u"; "_s).toStdString();
    EXPECT_TRUE(result.messages.isEmpty());
    EXPECT_EQ(result.counts.value(u"usage_events"_s), 2);
    EXPECT_EQ(result.counts.size(), 11);
    execute(u"DELETE FROM tasks WHERE is_deleted = 1"_s); // soft-deleted rows never leave
    EXPECT_EQ(dumpAll(*fresh, false), dumpAll(store(), false));
    // Imported rows count as changed now, so that sync uploads them.
    EXPECT_EQ(sql::scalar(StoreInternals::database(*fresh), u"SELECT local_updated_at FROM tasks"_s).toLongLong(),
              clock().nowMs());
}

TEST_F(DataImportTest, MergeKeepsTheNewerOfTwoRows)
{
    execute(u"INSERT INTO tasks (id, title, created_at, local_updated_at) VALUES ('old', 'stored old', 1, 100), "
            "('new', 'stored new', 1, 900)"_s);
    const QString path = writeFile(u"merge.json"_s, R"({"version": "1.0", "tables": {"tasks": [
        {"id": "old", "title": "file newer", "created_at": 1, "local_updated_at": 500},
        {"id": "new", "title": "file older", "created_at": 1, "local_updated_at": 500},
        {"id": "added", "title": "file only", "created_at": 1, "local_updated_at": 500}]}})");

    const ImportResult result = import(path, ImportMode::Merge);

    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.totalCount(), 2);
    EXPECT_EQ(value(u"SELECT title FROM tasks WHERE id = 'old'"_s).toString(), u"file newer"_s);
    EXPECT_EQ(value(u"SELECT title FROM tasks WHERE id = 'new'"_s).toString(), u"stored new"_s);
    EXPECT_EQ(value(u"SELECT title FROM tasks WHERE id = 'added'"_s).toString(), u"file only"_s);
}

TEST_F(DataImportTest, MergeOfAnExportIntoItsOwnStoreChangesOnlyTheChangeTimes)
{
    fillEveryTable();
    execute(u"DELETE FROM tasks WHERE is_deleted = 1"_s);
    const QStringList before = dumpAll(store(), false);
    const ImportResult result = import(exportAll(), ImportMode::Merge);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.counts.value(u"usage_events"_s), 2);
    EXPECT_EQ(result.counts.value(u"tasks"_s), 1);
    EXPECT_EQ(dumpAll(store(), false), before);
}

TEST_F(DataImportTest, AcceptedShapesAndNotes)
{
    execute(u"INSERT INTO tasks (id, title, created_at) VALUES ('x', 'kept?', 1)"_s);
    const ImportResult numeric = import(writeFile(u"a.json"_s, R"({"tables": {"tasks": [], "notifications": [{"id": 1}],
        "goals": {"not": "an array"}, "usage_events": [1, "skip", {"id": "e", "category": "app", "key": "k",
        "start_time": 5, "start_time_iso": "1970", "end_time": 60005, "duration_seconds": 6e1, "created_at": 5}]},
        "version": 1.0})"),
                                        ImportMode::Replace);
    ASSERT_TRUE(numeric.success) << numeric.messages.join(u"; "_s).toStdString();
    EXPECT_EQ(numeric.messages,
              (QStringList{u"Skipped unknown table: notifications"_s, u"Invalid data for table: goals"_s}));
    EXPECT_EQ(count(u"tasks"_s), 0) << "replace empties a table given as an empty array";
    EXPECT_EQ(numeric.totalCount(), 1);
    EXPECT_EQ(value(u"SELECT start_time FROM usage_events WHERE id = 'e'"_s).toLongLong(), 5);
    EXPECT_EQ(value(u"SELECT typeof(duration_seconds) || duration_seconds FROM usage_events WHERE id = 'e'"_s).toString(),
              u"integer60"_s) << "a whole number written as a real is stored as an integer";
}

// A list of plain values holds no rows of its table: a file of such lists only is refused like one whose tables are
// no lists, and beside a list of records such a table is left alone, also by a replace.
TEST_F(DataImportTest, ListsOfPlainValuesAreNoRows)
{
    fillEveryTable();
    const QStringList before = dumpAll(store());
    const QString plain = writeFile(u"plain.json"_s, R"({"version": "1.0", "tables": {"tasks": [1, 2, 3],
        "goals": ["a", "b"]}})");
    for (const ImportMode mode : {ImportMode::Merge, ImportMode::Replace}) {
        const ImportResult result = import(plain, mode);
        EXPECT_FALSE(result.success) << int(mode);
        EXPECT_EQ(result.messages, (QStringList{u"Invalid data: no table of the file is a list of records"_s,
                                                u"Invalid data for table: tasks"_s, u"Invalid data for table: goals"_s}))
            << int(mode);
        EXPECT_EQ(dumpAll(store()), before) << int(mode);
    }

    const QString beside = writeFile(u"beside.json"_s, R"({"version": "1.0", "tables": {"tasks": [1, 2, 3],
        "goals": [{"id": "g2", "title": "Run", "metric_key": "sport", "target_minutes": 20, "created_at": 1}]}})");
    const QStringList tasksBefore = dump(store(), u"tasks"_s);
    const ImportResult result = import(beside, ImportMode::Replace);
    ASSERT_TRUE(result.success) << result.messages.join(u"; "_s).toStdString();
    EXPECT_EQ(result.messages, QStringList{u"Invalid data for table: tasks"_s});
    EXPECT_EQ(result.totalCount(), 1);
    EXPECT_EQ(dump(store(), u"tasks"_s), tasksBefore);
    EXPECT_EQ(count(u"goals"_s), 1);
    EXPECT_EQ(count(u"goals"_s, u"id = 'g2'"_s), 1);
}

TEST_F(DataImportTest, NonsenseValuesRefuseTheFileWithCountsAndReasonsPerTable)
{
    fillEveryTable();
    const QStringList before = dumpAll(store());
    const QString path = writeFile(u"nonsense.json"_s, R"({"version": "1.0", "tables": {
        "usage_events": [
            {"id": "ok", "category": "app", "key": "k", "start_time": 1000, "end_time": 61000, "duration_seconds": 60,
             "created_at": 1000},
            {"id": "huge", "category": "app", "key": "k", "start_time": 1000, "end_time": 2000,
             "duration_seconds": 1e308, "created_at": 1000},
            {"id": "long", "category": "app", "key": "k", "start_time": 1000, "end_time": 2000,
             "duration_seconds": 9000000000000000, "created_at": 1000},
            {"id": "negative", "category": "app", "key": "k", "start_time": 1000, "end_time": 2000,
             "duration_seconds": -100, "created_at": 1000},
            {"id": "negative-real", "category": "app", "key": "k", "start_time": 1000, "end_time": 2000,
             "duration_seconds": -1e2, "created_at": 1000},
            {"id": "backwards", "category": "app", "key": "k", "start_time": 5000, "end_time": 2000,
             "duration_seconds": 0, "created_at": 1000},
            {"id": "backwards2", "category": "app", "key": "k", "start_time": 5000, "end_time": 4999,
             "created_at": 1000}],
        "task_sessions": [{"id": "s", "task_id": "t1", "start_time": -1, "created_at": 1}],
        "tasks": [{"id": "far", "title": "a", "created_at": 1, "due_date": 5000000000000000},
                  {"id": "minus", "title": "b", "created_at": 1, "estimated_duration_seconds": -5}],
        "goals": [{"id": "g", "title": "a", "created_at": 1, "target_minutes": -30}],
        "ai_reports": [{"id": "r", "report_type": "daily", "period_start": 2000, "period_end": 1000,
                        "date": "2026-03-09", "title": "t", "content": "c", "created_at": 1, "updated_at": 1}]}})");

    const ImportResult result = import(path, ImportMode::Merge);

    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.messages,
              (QStringList{u"Error importing usage_events: 6 rows refused: wrong value type for "
                           "usage_events.duration_seconds: not a whole number (1), duration_seconds longer than "
                           "start_time to end_time (1), duration_seconds below 0 (2), end_time before start_time (2)"_s,
                           u"Error importing task_sessions: 1 row refused: start_time is not a time from 1970 to 2099"_s,
                           u"Error importing tasks: 2 rows refused: due_date is not a time from 1970 to 2099 (1), "
                           "estimated_duration_seconds below 0 (1)"_s,
                           u"Error importing goals: 1 row refused: target_minutes below 0"_s,
                           u"Error importing ai_reports: 1 row refused: period_end before period_start"_s,
                           u"Import failed: 11 rows refused in usage_events, task_sessions, tasks, goals, ai_reports"_s}));
    EXPECT_EQ(dumpAll(store()), before);
}

// Rows sharing a key would replace one another in a merge and break the plain insert of a replace: the file is
// refused in both modes before anything is written, naming the table, the key and how many rows hold it.
TEST_F(DataImportTest, RowsSharingAKeyRefuseTheFileInEitherMode)
{
    fillEveryTable();
    const QStringList before = dumpAll(store());
    const auto event = [](const char* id, int minute) {
        const QByteArray start = QByteArray::number(1'700'000'000'000 + minute * 60'000LL);
        return R"({"id": ")" + QByteArray(id) + R"(", "category": "app", "key": "k", "start_time": )" + start
               + R"(, "end_time": )" + start + R"(, "duration_seconds": 0, "created_at": 1})";
    };
    QByteArrayList events;
    for (int minute = 0; minute < 1000; ++minute)
        events.append(event("same", minute));
    events << event("other", 0) << event("other", 1) << event("own", 2);
    const QString path = writeFile(u"same-keys.json"_s, R"({"version": "1.0", "tables": {"usage_events": [)"
        + events.join(", ") + R"(], "app_usage_types": [
            {"id": "a", "category": "app", "key": "code", "type_id": "work", "created_at": 1},
            {"id": "b", "category": "app", "key": "code", "type_id": "life", "created_at": 1}]}})");

    for (const ImportMode mode : {ImportMode::Merge, ImportMode::Replace}) {
        const ImportResult result = import(path, mode);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.messages,
                  (QStringList{u"Error importing usage_events: 1000 rows have the same id \"same\", and 1 more row "
                               "repeats another key"_s,
                               u"Error importing app_usage_types: 2 rows have the same category and key \"app\", "
                               "\"code\""_s,
                               u"Import failed: rows with the same key in usage_events, app_usage_types"_s}))
            << int(mode);
        EXPECT_EQ(dumpAll(store()), before) << int(mode);
    }
}

// A file the import reads with a progress control, as the data section runs it.
TEST_F(DataImportTest, ProgressPassKeepsTheRealCauseAndAByteOrderMarkIsAccepted)
{
    JobControl control;
    const ImportResult array = DataImportService(store(), clock()).importFromJson(
        writeFile(u"array.json"_s, R"([{"version": "1.0", "tables": {}}])"), ImportMode::Merge, &control);
    EXPECT_EQ(array.messages, QStringList{u"Invalid JSON format: the document is not a JSON object"_s});

    const QString marked = writeFile(u"marked.json"_s, "\xEF\xBB\xBF" R"({"version": "1.0", "tables": {"tasks": [
        {"id": "bom", "title": "a", "created_at": 1}]}})");
    for (JobControl* given : {static_cast<JobControl*>(nullptr), &control}) {
        const ImportResult result = DataImportService(store(), clock()).importFromJson(marked, ImportMode::Merge, given);
        ASSERT_TRUE(result.success) << result.messages.join(u"; "_s).toStdString();
        EXPECT_EQ(result.totalCount(), 1);
    }
    EXPECT_EQ(count(u"tasks"_s, u"id = 'bom'"_s), 1);

    const ImportResult onlyMark = import(writeFile(u"mark.json"_s, "\xEF\xBB\xBF"), ImportMode::Merge);
    EXPECT_EQ(onlyMark.messages, QStringList{u"Invalid JSON format: unexpected end of data at byte 3"_s});
}

struct HostileCase {
    const char* name;
    QByteArray content;
    const char* firstMessage; // the start of the first message
};

class HostileFile : public DataImportTest, public ::testing::WithParamInterface<HostileCase> {};

// Every case starts with good rows in the first table, so that a refusal must also undo them.
constexpr char kGoodStart[] = R"({"version": "1.0", "tables": {"usage_types": [{"id": "x", "label": "X",
    "created_at": 1, "updated_at": 1}], )";

TEST_P(HostileFile, IsRefusedAndChangesNothing)
{
    fillEveryTable();
    const QStringList before = dumpAll(store());
    const ImportResult result = import(writeFile(u"hostile.json"_s, GetParam().content), ImportMode::Replace);

    EXPECT_FALSE(result.success);
    ASSERT_FALSE(result.messages.isEmpty());
    EXPECT_TRUE(result.messages.first().startsWith(QString::fromUtf8(GetParam().firstMessage)))
        << result.messages.first().toStdString();
    EXPECT_EQ(dumpAll(store()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFile,
    ::testing::Values(
        HostileCase{"unknown_column", QByteArray(kGoodStart) + R"("tasks": [{"id": "t", "title": "a", "created_at": 1,
            "owner": "me"}]}})", "Error importing tasks: no such column: tasks.owner"},
        HostileCase{"sql_in_a_key", QByteArray(kGoodStart) + R"("tasks": [{"id": "t", "created_at": 1,
            "title\") VALUES ('x'); DROP TABLE tasks; --": "a"}]}})", "Error importing tasks: no such column"},
        HostileCase{"text_in_a_time", QByteArray(kGoodStart) + R"("usage_events": [{"id": "e", "created_at": 1,
            "start_time": "yesterday"}]}})",
                    "Error importing usage_events: 1 row refused: wrong value type for usage_events.start_time: text"},
        HostileCase{"number_in_a_text", QByteArray(kGoodStart) + R"("tasks": [{"id": 7, "title": "a",
            "created_at": 1}]}})", "Error importing tasks: 1 row refused: wrong value type for tasks.id: number"},
        HostileCase{"nested_value", QByteArray(kGoodStart) + R"("tasks": [{"id": "t", "title": {"a": 1},
            "created_at": 1}]}})", "Error importing tasks: value of title is not a plain value"},
        HostileCase{"row_without_key", QByteArray(kGoodStart) + R"("tasks": [{"title": "a", "created_at": 1}]}})",
                    "Error importing tasks: missing key id"},
        HostileCase{"missing_required_column", QByteArray(kGoodStart) + R"("tasks": [{"id": "t"}]}})",
                    "Error importing tasks: NOT NULL constraint failed"},
        HostileCase{"key_conflict_in_replace", QByteArray(kGoodStart) + R"("goals": [{"id": "g", "title": "a",
            "created_at": 1}, {"id": "g", "title": "b", "created_at": 1}]}})",
                    "Error importing goals: 2 rows have the same id \"g\""},
        HostileCase{"truncated", QByteArray(kGoodStart) + R"("tasks": [{"id": "t", "title": "a", "created_at": 1},
            {"id": "u", "ti)", "Invalid JSON format"},
        HostileCase{"trailing_garbage", QByteArray(kGoodStart) + R"("tasks": []}} {})", "Invalid JSON format"},
        HostileCase{"array_at_the_top", R"([{"version": "1.0", "tables": {}}])", "Invalid JSON format"},
        HostileCase{"deep_nesting", QByteArray(kGoodStart) + R"("x": )" + QByteArray(100000, '['),
                    "Invalid JSON format"},
        HostileCase{"version_two", R"({"version": 2.0, "tables": {"tasks": []}})",
                    "Version mismatch: expected 1.x, got 2.0"},
        HostileCase{"version_after_tables", QByteArray(kGoodStart) + R"("tasks": []}, "version": "2.1"})",
                    "Version mismatch: expected 1.x, got 2.1"},
        HostileCase{"no_version", R"({"tables": {"tasks": []}})", "Version mismatch: expected 1.x, got null"},
        HostileCase{"no_tables", R"({"version": "1.0", "tables": [1]})", "No tables data found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataImportTest, OverLongTextsAreCutToWhatTheirFieldsHold)
{
    const QByteArray title(3 << 20, 'a'); // more than the reader keeps of any string
    const QByteArray accented = QString(5000, QChar(0xE9)).toUtf8();
    const QByteArray description(300'000, 'd');
    const QString path = writeFile(u"long.json"_s, R"({"version": "1.0", "tables": {"tasks": [
        {"id": "long", "title": ")" + title + R"(", "description": ")" + description + R"(", "created_at": 1},
        {"id": "accented", "title": ")" + accented + R"(", "created_at": 1}]}})");

    const ImportResult result = import(path, ImportMode::Merge);

    ASSERT_TRUE(result.success) << result.messages.join(u"; "_s).left(500).toStdString();
    EXPECT_EQ(value(u"SELECT length(title) FROM tasks WHERE id = 'long'"_s).toLongLong(), text_limits::kShort);
    EXPECT_EQ(value(u"SELECT length(description) FROM tasks WHERE id = 'long'"_s).toLongLong(), text_limits::kLong);
    EXPECT_EQ(value(u"SELECT title FROM tasks WHERE id = 'accented'"_s).toString(),
              QString(text_limits::kShort, QChar(0xE9)));
}

TEST_F(DataImportTest, MessagesQuoteHugeNamesOnlyInPart)
{
    const QByteArray huge(5 << 20, 'n');
    struct Case {
        QByteArray content;
        const char* start;
    };
    const QList<Case> cases{
        {R"({"version": "1.0", "tables": {"tasks": [{"id": "t", "created_at": 1, ")" + huge + R"(": 1}]}})",
         "Error importing tasks: no such column: tasks.nnn"},
        {R"({"version": "1.0", "tables": {")" + huge + R"(": []}})", "Skipped unknown table: nnn"},
        {R"({"version": ")" + huge + R"(", "tables": {}})", "Version mismatch: expected 1.x, got nnn"}};
    for (const Case& c : cases) {
        const ImportResult result = import(writeFile(u"names.json"_s, c.content), ImportMode::Merge);
        ASSERT_FALSE(result.messages.isEmpty());
        EXPECT_TRUE(result.messages.first().startsWith(QString::fromLatin1(c.start)))
            << result.messages.first().left(200).toStdString();
        for (const QString& message : result.messages)
            EXPECT_LT(message.size(), 2 * text_limits::kQuotedName + 100) << message.left(200).toStdString();
    }
}

TEST_F(DataImportTest, MissingFileIsRefused)
{
    EXPECT_EQ(import(homePath() + u"/missing.json"_s, ImportMode::Merge).messages, QStringList{u"File not found"_s});
}

TEST_F(DataImportTest, ImportedAssignmentsTypeNewEvents)
{
    const QString path = writeFile(u"rules.json"_s, R"({"version": "1.0", "tables": {"app_usage_types": [
        {"id": "m", "category": "app", "key": "steam", "type_id": "entertainment", "created_at": 1}]}})");
    ASSERT_TRUE(import(path, ImportMode::Merge).success);
    store().usageEvents().insertEvents({appEvent(u"steam"_s, localTime(2026, 3, 10, 8, 0), 60)});
    EXPECT_EQ(value(u"SELECT type FROM usage_events WHERE key = 'steam'"_s).toString(), u"entertainment"_s);
}

} // namespace
} // namespace orvane::test
