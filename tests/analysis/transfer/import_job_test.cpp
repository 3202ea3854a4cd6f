#include "transfer_fixture.h"

#include "store/job_control.h"
#include "core/spawn.h"
#include "core/text_limits.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace orvane::test {
namespace {

// Export and import as jobs of the database worker, with a control that counts and cancels.
class ImportJobTest : public TransferTest {
protected:
    // events usage events of the test day, each with a title of titleBytes characters, written in one statement.
    void addEvents(int events, int titleBytes = 20)
    {
        execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO usage_events (id, category, key, title, type, start_time, end_time, duration_seconds, "
                "created_at) SELECT 'bulk-' || i, 'app', 'k' || (i % 50), substr(hex(zeroblob(?)), 1, ?), 'work', "
                "? + i * 1000, ? + i * 1000 + 999, 1, ? FROM n"_s,
                {events, (titleBytes + 1) / 2, titleBytes, kDayStart, kDayStart, kDayStart});
    }

    QString exportAll()
    {
        return DataExportService(store(), clock()).exportData(kAllExportDataTypes, ExportFormat::Json).path;
    }

    // Every row of every table of the database, the derived ones and SQLite's own included, sorted.
    QStringList dumpDatabase()
    {
        QStringList lines;
        SQLite::Database& database = StoreInternals::database(store());
        for (const QVariantMap& table :
             sql::rows(database, u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s)) {
            const QString name = table.value(u"name"_s).toString();
            QStringList rows;
            for (const QVariantMap& row : sql::rows(database, u"SELECT * FROM \"%1\""_s.arg(name))) {
                QStringList cells;
                for (auto it = row.begin(); it != row.end(); ++it)
                    cells.append(it.key() + u'=' + (it.value().isNull() ? u"NULL"_s : it.value().toString()));
                rows.append(cells.join(u'|'));
            }
            rows.sort();
            lines.append(u"## "_s + name + u" "_s + QString::number(rows.size()));
            lines += rows;
        }
        return lines;
    }

    // Starts the import on the worker; the result lands in `result` once the job ends.
    void startImport(const QString& path, ImportMode mode, std::shared_ptr<JobControl> control)
    {
        spawn(runImport(path, mode, std::move(control)), u"import_job_test"_s);
    }

    QCoro::Task<> runImport(QString path, ImportMode mode, std::shared_ptr<JobControl> control)
    {
        auto job = [path, mode, clock = &clock(), control](SqliteService& s) {
            return DataImportService(s, *clock).importFromJson(path, mode, control.get());
        };
        result = co_await worker().run(std::move(job));
    }

    static inline const qint64 kDayStart = localTime(2026, 3, 9, 8, 0).toMSecsSinceEpoch();
    std::optional<ImportResult> result;
};

TEST_F(ImportJobTest, CancelledHalfwayLeavesEveryTableAsItWas)
{
    fillEveryTable();
    addEvents(10'000);
    const QString path = exportAll();
    // The store now differs from the file in every way a replace would undo.
    execute(u"DELETE FROM usage_events WHERE id IN ('bulk-7', 'e1')"_s);
    execute(u"UPDATE tasks SET title = 'changed since' WHERE id = 't1'"_s);
    store().setStringSetting(u"after_export"_s, u"kept"_s);
    const QStringList before = dumpDatabase();

    auto control = std::make_shared<JobControl>();
    startImport(path, ImportMode::Replace, control);
    // Asked from this thread once half of the rows are written, as the Cancel button would.
    JobControl::Progress seen;
    while (!result) {
        seen = control->progress();
        if (!seen.table.isEmpty() && seen.total > 0 && seen.done >= seen.total / 2) {
            control->cancel();
            break;
        }
        QCoreApplication::processEvents();
    }
    waitForStoreJobs();

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->cancelled) << result->messages.join(u"; "_s).toStdString();
    EXPECT_FALSE(result->success);
    EXPECT_EQ(result->messages, QStringList{u"Import cancelled"_s});
    EXPECT_EQ(seen.table, u"usage_events"_s);
    EXPECT_LT(control->progress().done, seen.total) << "stopped between rows, not at the end";
    EXPECT_EQ(dumpDatabase(), before);
}

TEST_F(ImportJobTest, ProgressCountsEveryRowOfTheFileAndNamesTheTable)
{
    fillEveryTable();
    addEvents(300);
    const ExportResult exported = DataExportService(store(), clock()).exportData(kAllExportDataTypes, ExportFormat::Json);
    const QString path = exported.path;

    auto control = std::make_shared<JobControl>();
    startImport(path, ImportMode::Merge, control);
    waitForStoreJobs();

    ASSERT_TRUE(result && result->success) << (result ? result->messages.join(u"; "_s).toStdString() : "");
    const JobControl::Progress last = control->progress();
    EXPECT_EQ(last.total, exported.recordCount) << "rows in the file, every table";
    EXPECT_EQ(last.done, last.total);
    EXPECT_EQ(last.table, u"app_settings"_s); // the last table of the file
}

TEST_F(ImportJobTest, ExportCountsTheRowsInRangeAndACancelLeavesNoFile)
{
    addEvents(1'000);
    auto control = std::make_shared<JobControl>();
    const ExportResult exported = DataExportService(store(), clock()).exportData(
        {ExportDataType::UsageEvents}, ExportFormat::Json, QDateTime::fromMSecsSinceEpoch(kDayStart + 1'000),
        QDateTime::fromMSecsSinceEpoch(kDayStart + 101'000), control.get());
    EXPECT_EQ(exported.recordCount, 100);
    EXPECT_EQ(control->progress().total, 100);
    EXPECT_EQ(control->progress().done, 100);
    EXPECT_EQ(control->progress().table, u"usage_events"_s);

    auto cancelled = std::make_shared<JobControl>();
    cancelled->cancel();
    const QString folder = homePath() + u"/cancelled"_s;
    EXPECT_THROW(DataExportService(store(), clock(), folder)
                     .exportData(kAllExportDataTypes, ExportFormat::Json, {}, {}, cancelled.get()),
                 JobCancelled);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

// Above the 200 MB that imports were once limited to: what the app exports, it imports. Takes some seconds.
TEST_F(ImportJobTest, ExportAbove200MegabytesImportsWhole_Large)
{
    constexpr int kEvents = 52'000;
    addEvents(kEvents, text_limits::kShort); // the longest title an import keeps
    const QString path = exportAll();
    ASSERT_GT(QFileInfo(path).size(), 200LL * 1024 * 1024);

    auto control = std::make_shared<JobControl>();
    startImport(path, ImportMode::Replace, control);
    waitForStoreJobs();

    ASSERT_TRUE(result && result->success) << (result ? result->messages.join(u"; "_s).toStdString() : "");
    EXPECT_EQ(result->counts.value(u"usage_events"_s), kEvents);
    EXPECT_EQ(count(u"usage_events"_s), kEvents);
    EXPECT_EQ(value(u"SELECT length(title) FROM usage_events WHERE id = 'bulk-51999'"_s).toInt(), text_limits::kShort);
}

} // namespace
} // namespace orvane::test
