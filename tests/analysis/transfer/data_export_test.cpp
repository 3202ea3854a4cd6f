#include "analysis/transfer/local_iso_time.h"
#include "transfer_fixture.h"

#include "store/job_control.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <system_error>

namespace orvane::test {
namespace {

class DataExportTest : public TransferTest {
protected:
    DataExportService exporter() { return DataExportService(store(), clock()); }
};

TEST_F(DataExportTest, JsonGoesToTheDocumentsExportsFolderWithLiveRowsAndIsoMembersAfterTheColumns)
{
    fillEveryTable();
    const ExportResult result = exporter().exportData(kAllExportDataTypes, ExportFormat::Json);

    EXPECT_EQ(result.path, documentsPath() + u"/exports/delmavrik_export_2026-03-10T09-00-00.json"_s);
    const QByteArray bytes = readFile(result.path);
    EXPECT_EQ(result.sizeBytes, bytes.size());
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.startsWith("{\n  \"version\": \"1.0\",\n  \"exportedAt\": \"2026-03-10T09:00:00.000\""));

    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(bytes, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(root.value(u"appVersion"_s).toString(), u"1.0.0"_s);
    const QJsonObject tables = root.value(u"tables"_s).toObject();
    EXPECT_EQ(tables.keys().size(), 11);
    EXPECT_EQ(tables.value(u"tasks"_s).toArray().size(), 1) << "the soft-deleted task stays home";

    qint64 rows = 0;
    for (const QJsonValue& table : tables)
        rows += table.toArray().size();
    EXPECT_EQ(result.recordCount, rows);

    // Members in the table's column order, the added ISO members after them, none for a zero time.
    const QString text = QString::fromUtf8(bytes);
    const qsizetype e1 = text.indexOf(u"\"id\": \"e1\""_s);
    const qsizetype version = text.indexOf(u"\"version_vector\""_s, e1);
    const qsizetype startIso = text.indexOf(u"\"start_time_iso\": \"2026-03-09T10:00:00.000\""_s, e1);
    EXPECT_LT(e1, version);
    EXPECT_LT(version, startIso);
    for (const QJsonValue& row : tables.value(u"usage_events"_s).toArray()) {
        if (row[u"id"_s] == u"e0"_s)
            EXPECT_FALSE(row.toObject().contains(u"start_time_iso"_s));
        else
            EXPECT_EQ(row[u"title"_s].toString(), u"say \"hi\", then\nleave; =1+1"_s);
    }
}

TEST_F(DataExportTest, NoGroupGivesAnEmptyTablesObject)
{
    const ExportResult json = exporter().exportData({}, ExportFormat::Json);
    EXPECT_EQ(json.recordCount, 0);
    EXPECT_TRUE(QJsonDocument::fromJson(readFile(json.path))[u"tables"_s].toObject().isEmpty());

    const ExportResult csv = exporter().exportData({}, ExportFormat::Csv);
    EXPECT_TRUE(QDir(csv.path).exists());
    EXPECT_TRUE(QDir(csv.path).entryList(QDir::Files).isEmpty());
}

TEST_F(DataExportTest, ExportsWithinOneSecondGetNumberedNames)
{
    const QString first = exporter().exportData({}, ExportFormat::Json).path;
    const QString second = exporter().exportData({}, ExportFormat::Json).path;
    const QString third = exporter().exportData({}, ExportFormat::Json).path;
    EXPECT_TRUE(second.endsWith(u"delmavrik_export_2026-03-10T09-00-00-1.json"_s));
    EXPECT_TRUE(third.endsWith(u"delmavrik_export_2026-03-10T09-00-00-2.json"_s));
    EXPECT_TRUE(QFile::exists(first));

    const QString csv1 = exporter().exportData({}, ExportFormat::Csv).path;
    const QString csv2 = exporter().exportData({}, ExportFormat::Csv).path;
    EXPECT_TRUE(csv1.endsWith(u"delmavrik_csv_2026-03-10T09-00-00"_s));
    EXPECT_TRUE(csv2.endsWith(u"delmavrik_csv_2026-03-10T09-00-00-1"_s));
}

TEST_F(DataExportTest, RangeTakesTheLastDayWholeAndLeavesRulesWhole)
{
    const auto event = [this](const QString& id, const QDateTime& start) {
        execute(u"INSERT INTO usage_events (id, category, key, start_time, end_time, created_at) "
                "VALUES (?, 'app', 'code', ?, ?, ?)"_s,
                {id, start.toMSecsSinceEpoch(), start.toMSecsSinceEpoch() + 1000, start.toMSecsSinceEpoch()});
    };
    event(u"before"_s, localTime(2026, 2, 28, 23, 59, 59));
    event(u"first"_s, localTime(2026, 3, 1));
    event(u"last-day-evening"_s, localTime(2026, 3, 7, 23, 30));
    event(u"after"_s, localTime(2026, 3, 8));
    store().settings().setString(u"theme_mode"_s, u"dark"_s);

    // The section passes the first day's midnight and the midnight after the last day.
    const ExportResult result = exporter().exportData({ExportDataType::UsageEvents, ExportDataType::AppRules},
                                                      ExportFormat::Json, localTime(2026, 3, 1),
                                                      localTime(2026, 3, 8));
    const QJsonObject tables = QJsonDocument::fromJson(readFile(result.path))[u"tables"_s].toObject();
    QStringList ids;
    for (const QJsonValue& row : tables.value(u"usage_events"_s).toArray())
        ids.append(row[u"id"_s].toString());
    ids.sort();
    EXPECT_EQ(ids, (QStringList{u"first"_s, u"last-day-evening"_s}));
    EXPECT_EQ(tables.value(u"app_settings"_s).toArray().size(), 1);
    EXPECT_EQ(tables.value(u"usage_types"_s).toArray().size(), count(u"usage_types"_s));
}

TEST_F(DataExportTest, CsvWritesOneFilePerTableWithRowsWithMarkHeaderAndSafeCells)
{
    fillEveryTable();
    const ExportResult result = exporter().exportData({ExportDataType::UsageEvents, ExportDataType::Tasks},
                                                      ExportFormat::Csv);
    QStringList files = QDir(result.path).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{u"task_sessions.csv"_s, u"tasks.csv"_s, u"usage_events.csv"_s}));
    EXPECT_EQ(result.recordCount, 4);

    const QByteArray tasks = readFile(result.path + u"/tasks.csv"_s);
    EXPECT_TRUE(tasks.startsWith("\xEF\xBB\xBF" "id,title,description,parent_id,"));
    EXPECT_TRUE(tasks.endsWith("\n"));
    EXPECT_EQ(tasks.count('\n'), 2);
    EXPECT_TRUE(tasks.contains("t1,写报告,,,"));

    const QByteArray events = readFile(result.path + u"/usage_events.csv"_s);
    EXPECT_TRUE(events.contains(",\"say \"\"hi\"\", then\nleave; =1+1\","));
    EXPECT_TRUE(events.contains(",2026-03-09T10:00:00.000,"));
    EXPECT_EQ(result.sizeBytes, tasks.size() + events.size() + readFile(result.path + u"/task_sessions.csv"_s).size());
}

// A folder whose disk fills half-way through the file: the error names the system's reason, not "Unknown error",
// and no file is left, in either format.
TEST_F(DataExportTest, AnExportTheDiskCutsShortSaysWhyInTheSystemsWordsAndLeavesNoFile)
{
    fillEveryTable();
    const std::string reason = std::generic_category().message(EFBIG);
    for (const ExportFormat format : {ExportFormat::Json, ExportFormat::Csv}) {
        std::string error;
        {
            const FileSizeLimit fullDisk(64);
            try {
                exporter().exportData(kAllExportDataTypes, format);
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        EXPECT_TRUE(error.starts_with("cannot write " + documentsPath().toStdString() + "/exports/")) << error;
        EXPECT_TRUE(error.ends_with(".json: " + reason) || error.ends_with(".csv: " + reason)) << error;
        EXPECT_TRUE(QDir(documentsPath() + u"/exports"_s).isEmpty(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

TEST_F(DataExportTest, CsvExportStoppedBeforeItsFirstTableLeavesNoFolder)
{
    fillEveryTable();
    JobControl cancelled;
    cancelled.cancel();
    EXPECT_THROW(exporter().exportData({ExportDataType::UsageEvents}, ExportFormat::Csv, {}, {}, &cancelled),
                 JobCancelled);
    EXPECT_TRUE(QDir(documentsPath() + u"/exports"_s).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(DataExportTest, LeftoversOfAKilledCsvExportGoAtTheNextExportAndNothingElseDoes)
{
    const QString exports = documentsPath() + u"/exports/"_s;
    const auto put = [&exports](const QString& file) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(exports + file).path()));
        QFile out(exports + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    };
    put(u"delmavrik_csv_2026-03-09T21-05-09.partial/usage_events.csv"_s); // killed after its first table
    ASSERT_TRUE(QDir().mkpath(exports + u"delmavrik_csv_2026-03-09T21-06-00-2.partial"_s)); // killed at once
    put(u"delmavrik_csv_2026-03-09T22-00-00.partial/tasks.csv"_s);
    put(u"delmavrik_csv_2026-03-09T22-00-00.partial/my notes.txt"_s);
    put(u"delmavrik_csv_2026-03-09T23-00-00/tasks.csv"_s); // a finished export
    put(u"backup.partial/tasks.csv"_s);
    put(u"delmavrik_csv_soon.partial/tasks.csv"_s);

    fillEveryTable();
    const ExportResult result = exporter().exportData({ExportDataType::Tasks}, ExportFormat::Csv);

    QStringList left;
    QDirIterator it(exports, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        left.append(it.next().mid(exports.size()));
    left.sort();
    EXPECT_EQ(left, (QStringList{u"backup.partial"_s, u"backup.partial/tasks.csv"_s,
                                 u"delmavrik_csv_2026-03-09T22-00-00.partial"_s,
                                 u"delmavrik_csv_2026-03-09T22-00-00.partial/my notes.txt"_s,
                                 u"delmavrik_csv_2026-03-09T23-00-00"_s, u"delmavrik_csv_2026-03-09T23-00-00/tasks.csv"_s,
                                 u"delmavrik_csv_2026-03-10T09-00-00"_s,
                                 u"delmavrik_csv_2026-03-10T09-00-00/task_sessions.csv"_s,
                                 u"delmavrik_csv_2026-03-10T09-00-00/tasks.csv"_s, u"delmavrik_csv_soon.partial"_s,
                                 u"delmavrik_csv_soon.partial/tasks.csv"_s}));
    EXPECT_EQ(result.path, exports + u"delmavrik_csv_2026-03-10T09-00-00"_s);
}

struct CsvCase {
    const char* name;
    QVariant value;
    QByteArray expected;
};

class CsvField : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvField, IsWrittenSafely)
{
    LocalIsoTime iso;
    EXPECT_EQ(DataExportService::csvField(GetParam().value, iso), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvField,
    ::testing::Values(
        CsvCase{"null_is_empty", QVariant(), ""}, CsvCase{"plain_text", u"Firefox"_s, "Firefox"},
        CsvCase{"chinese_text", u"写报告"_s, "写报告"}, CsvCase{"comma_quoted", u"a,b"_s, "\"a,b\""},
        CsvCase{"quotes_doubled", u"say \"hi\""_s, "\"say \"\"hi\"\"\""},
        CsvCase{"line_break_quoted", u"one\ntwo"_s, "\"one\ntwo\""},
        CsvCase{"formula_equals", u"=SUM(A1:A9)"_s, "'=SUM(A1:A9)"}, CsvCase{"formula_plus", u"+1"_s, "'+1"},
        CsvCase{"formula_minus", u"-2+3"_s, "'-2+3"}, CsvCase{"formula_at", u"@cmd"_s, "'@cmd"},
        CsvCase{"formula_tab", u"\tx"_s, "'\tx"}, CsvCase{"formula_carriage_return", u"\rx"_s, "\"'\rx\""},
        CsvCase{"formula_with_comma", u"=HYPERLINK(\"a\",\"b\")"_s, "\"'=HYPERLINK(\"\"a\"\",\"\"b\"\")\""},
        CsvCase{"negative_number_stays_number", QVariant::fromValue<qint64>(-5), "-5"},
        CsvCase{"duration_stays", QVariant::fromValue<qint64>(3600), "3600"},
        CsvCase{"year_2000_itself_stays", QVariant::fromValue<qint64>(946684800000), "946684800000"},
        CsvCase{"real_keeps_point", 1.0, "1.0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalIsoTimeTest, MatchesQtAcrossAClockChange)
{
    ScopedTimeZone zone("Europe/Berlin");
    LocalIsoTime iso;
    for (const QDateTime& at : {QDateTime(QDate(2025, 3, 30), QTime(1, 59, 59, 999)),
                                QDateTime(QDate(2025, 3, 30), QTime(3, 0, 0, 1)),
                                QDateTime(QDate(2025, 10, 26), QTime(2, 30)), QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 7))}) {
        EXPECT_EQ(iso.format(at.toMSecsSinceEpoch()), at.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s));
    }
    EXPECT_EQ(iso.format(-1), QString());
}

} // namespace
} // namespace orvane::test
