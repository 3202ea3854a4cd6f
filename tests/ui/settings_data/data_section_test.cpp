#include "data_fixture.h"

#include "analysis/transfer/data_export_service.h"
#include "store/table_transfer_store.h"
#include "core/spawn.h"
#include "support/accessible_press.h"
#include "support/event_waits.h"
#include "support/full_disk.h"
#include "support/qt_printers.h"
#include "ui/keyboard_probe.h"
#include "ui/kit/accessible_click.h"
#include "ui/kit/segmented_button.h"
#include "ui/pages/settings/data/data_management_section.h"
#include "ui/pages/settings/data/job_progress_view.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <SQLiteCpp/Database.h>

#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>

namespace orvane::test {
namespace {

class DataSectionTest : public DataViewTest {
protected:
    void SetUp() override
    {
        DataViewTest::SetUp();
        section = new DataManagementSection({worker(), clock(), picker, opener,
                                             [this](QWidget*, const auto& answered) { answered(nextFile); },
                                             {}, exportsFolder()});
        (new QVBoxLayout(&window))->addWidget(section);
        QTest::qWait(1);
    }

    QString exportsFolder() const { return homePath() + u"/out"_s; }
    QStringList exported() const { return QDir(exportsFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    QString rangeText() { return child<QLabel>(u"rangeValue"_s)->text(); }

    DataManagementSection* section = nullptr;
    std::optional<QString> nextFile;
};

TEST_F(DataSectionTest, ExportWithoutADataTypeAsksForOneAndWritesNothing)
{
    for (QCheckBox* box : section->findChildren<QCheckBox*>())
        box->click();
    EXPECT_TRUE(section->dataTypes().isEmpty());
    child(u"export"_s)->click();
    EXPECT_EQ(takeMessage(), u"Please select at least one data type"_s);
    EXPECT_TRUE(exported().isEmpty());
}

TEST_F(DataSectionTest, RangeRowPicksClearsAndPreselectsTheLastThirtyDays)
{
    EXPECT_EQ(rangeText(), u"All Time"_s);
    EXPECT_FALSE(child(u"clearRange"_s)->isVisible());

    picker.ranges.push_back(DateRange{QDate(2026, 3, 1), QDate(2026, 3, 7)});
    child(u"pickRange"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->dateRange().has_value(); }, 30000));
    EXPECT_EQ(picker.initialRanges.value(0), (DateRange{QDate(2026, 2, 8), QDate(2026, 3, 10)}));
    EXPECT_EQ(picker.bounds.value(0), qMakePair(QDate(2020, 1, 1), QDate(2026, 3, 10)));
    EXPECT_EQ(rangeText(), u"2026-03-01 — 2026-03-07"_s);
    EXPECT_TRUE(child(u"clearRange"_s)->isVisible());

    const SpawnedSince picking;
    child(u"pickRange"_s)->click(); // cancelled: the range stays, and the picker opened on it
    ASSERT_TRUE(picking.ended());
    EXPECT_EQ(picker.initialRanges.value(1), (DateRange{QDate(2026, 3, 1), QDate(2026, 3, 7)}));
    EXPECT_EQ(rangeText(), u"2026-03-01 — 2026-03-07"_s);

    child(u"clearRange"_s)->click();
    EXPECT_EQ(rangeText(), u"All Time"_s);
    EXPECT_FALSE(child(u"clearRange"_s)->isVisible());
}

TEST_F(DataSectionTest, ExportTakesTheLastDayWholeAndOffersItsFolder)
{
    execute(u"INSERT INTO usage_events (id, category, key, start_time, created_at) VALUES "
            "('late', 'app', 'a', ?, 1), ('next-day', 'app', 'a', ?, 1)"_s,
            {localTime(2026, 3, 7, 23, 30).toMSecsSinceEpoch(), localTime(2026, 3, 8).toMSecsSinceEpoch()});
    picker.ranges.push_back(DateRange{QDate(2026, 3, 1), QDate(2026, 3, 7)});
    child(u"pickRange"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->dateRange().has_value(); }, 30000));
    for (QCheckBox* box : section->findChildren<QCheckBox*>())
        box->setChecked(box->objectName() == u"type0"_s);

    child(u"export"_s)->click();
    const QString message = takeMessage();
    EXPECT_TRUE(message.startsWith(u"Export successful: 1 records, "_s)) << message.toStdString();
    EXPECT_TRUE(message.endsWith(u" B"_s) || message.endsWith(u" KB"_s));
    ASSERT_EQ(exported().size(), 1);
    const QString file = exportsFolder() + u'/' + exported().first();
    QFile json(file);
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QByteArray content = json.readAll();
    EXPECT_TRUE(content.contains("\"late\""));
    EXPECT_FALSE(content.contains("\"next-day\""));
    EXPECT_TRUE(child(u"export"_s)->isEnabled());
}

TEST_F(DataSectionTest, OpenFolderGoesThroughTheOpener)
{
    child(u"export"_s)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return SnackBar::of(&window).current() != nullptr; }, 30000));
    const SnackMessage* shown = SnackBar::of(&window).current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->actionLabel, u"Open Folder"_s);
    EXPECT_EQ(shown->durationMs, 6000);
    shown->action();
    EXPECT_EQ(opener.folders, QStringList{QFileInfo(exportsFolder()).absoluteFilePath()});

    // A CSV export opens its own folder.
    SnackBar::of(&window).dismiss();
    section->findChild<SegmentedButton*>()->segment(1)->click();
    EXPECT_EQ(section->exportFormat(), ExportFormat::Csv);
    child(u"export"_s)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return SnackBar::of(&window).current() != nullptr; }, 30000));
    ASSERT_NE(SnackBar::of(&window).current(), nullptr);
    SnackBar::of(&window).current()->action();
    ASSERT_EQ(opener.folders.size(), 2);
    EXPECT_TRUE(opener.folders[1].contains(u"/delmavrik_csv_"_s));
}

// An export whose read waits for the store's file: Export keeps the keys while it runs and after it.
TEST_F(DataSectionTest, ExportKeepsTheKeysThroughItsJob)
{
    std::unique_lock readers(store().fileReaders()); // as a replacement of the file holds it
    QAbstractButton* exportButton = child(u"export"_s);
    QSignalSpy presses(exportButton, &QAbstractButton::clicked);
    test::expectTheKeysStayThroughTheWork(*exportButton, Qt::Key_Space,
                                          {[&] { return int(presses.count()); }, [&] { readers.unlock(); },
                                           [&] { return !section->exportProgress()->isWatching(); }});
    EXPECT_TRUE(takeMessage().startsWith(u"Export successful: "_s));
    EXPECT_EQ(exported().size(), 1);
}

// Cancel keeps the keys while the job stops; then it goes with the bar, and the keys go back to Export.
TEST_F(DataSectionTest, CancelKeepsTheKeysUntilTheJobStopsThenHandsThemToExport)
{
    execute(u"INSERT INTO usage_events (id, category, key, start_time, created_at) VALUES ('e', 'app', 'a', 1, 1)"_s);
    std::unique_lock readers(store().fileReaders());
    QAbstractButton* exportButton = child(u"export"_s);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QAbstractButton* cancel = child(u"cancelJob"_s, section->exportProgress());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancel->isVisible(); }, 5000));
    test::focusInActiveWindow(*cancel);
    test::FocusRecorder moves;
    QTest::keyClick(cancel, Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), cancel) << "the keys left while the job stops";

    readers.unlock();
    EXPECT_EQ(takeMessage(), u"Export cancelled"_s);
    EXPECT_FALSE(section->exportProgress()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), exportButton);
    EXPECT_EQ(moves.taken, QList<QWidget*>{exportButton}) << "the keys passed through other controls";
    EXPECT_TRUE(exported().isEmpty());
}

TEST_F(DataSectionTest, CsvNoteFollowsTheFormat)
{
    QWidget* note = nullptr;
    for (QLabel* label : section->findChildren<QLabel*>()) {
        if (label->text() == u"CSV mode generates a separate file for each table"_s)
            note = label;
    }
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());
    auto* format = section->findChild<SegmentedButton*>();
    format->segment(1)->click();
    EXPECT_TRUE(note->isVisible());
    format->segment(0)->click();
    EXPECT_FALSE(note->isVisible());
}

TEST_F(DataSectionTest, FailedImportKeepsTheFileAndSaysWhy)
{
    auto* start = child(u"startImport"_s);
    EXPECT_FALSE(start->isEnabled());
    const QString path = homePath() + u"/bad.json"_s;
    QFile bad(path);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"version": "1.0", "tables": {"tasks": [{"id": "t", "title": "x", "created_at": 1, "evil": 1}]}})");
    bad.close();
    nextFile = u"C:\\Users\\ann\\exports\\bad.json"_s;
    child(u"selectFile"_s)->click();
    EXPECT_EQ(child<QLabel>(u"fileValue"_s)->text(), u"bad.json"_s) << "a Windows path shows its file name";
    section->setImportFile(path);
    EXPECT_TRUE(start->isEnabled());

    start->click();
    overlayButton(u"confirm"_s)->click();
    EXPECT_EQ(takeMessage(), u"Import failed: Error importing tasks: no such column: tasks.evil"_s);
    EXPECT_EQ(section->importFile(), std::optional<QString>(path));
    EXPECT_EQ(count(u"tasks"_s, u"id = 't'"_s), 0);
}

// Rows that repeat a key are named as the user's records, once, in the active language; the log keeps the import's
// own messages.
TEST_F(DataSectionTest, RepeatedKeysSayWhichRecordsInTheUsersWords)
{
    const auto event = [](const char* id, int minute) {
        const QByteArray start = QByteArray::number(1'700'000'000'000 + minute * 60'000LL);
        return R"({"id": ")" + QByteArray(id) + R"(", "category": "app", "key": "k", "start_time": )" + start
               + R"(, "end_time": )" + start + R"(, "duration_seconds": 0, "created_at": 1})";
    };
    const QString path = homePath() + u"/same.json"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"version": "1.0", "tables": {"usage_events": [)" + event("a", 0) + ", " + event("a", 1) + ", "
               + event("b", 2) + ", " + event("b", 3) + "]}}");
    file.close();
    const qint64 before = count(u"usage_events"_s);

    const std::pair<Language, const char16_t*> cases[] = {
        {Language::English, u"Import failed: 2 usage records have the same id \"a\", and 1 more repeats another key"},
        {Language::Chinese, u"导入失败: 2 条使用记录的 id 相同：\"a\"；另有 1 条重复了其他键值"},
    };
    for (const auto& [language, expected] : cases) {
        LanguageGuard guard(language);
        section->setImportFile(path);
        child(u"startImport"_s)->click();
        overlayButton(u"confirm"_s)->click();
        EXPECT_EQ(takeMessage(), QString::fromUtf16(expected));
    }
    const QStringList logged = logLines(u"Import failed"_s);
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged.last().contains(u"Error importing usage_events: 2 rows have the same id"_s)) << logged.last().toStdString();
    EXPECT_EQ(count(u"usage_events"_s), before);
}

TEST_F(DataSectionTest, ConfirmedImportCountsRowsAndClearsTheFileCancelledImportWritesNothing)
{
    const QString path = homePath() + u"/good.json"_s;
    QFile good(path);
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(R"({"version": "1.0", "tables": {"tasks": [{"id": "t", "title": "x", "created_at": 1},
        {"id": "u", "title": "y", "created_at": 1}]}})");
    good.close();
    section->setImportFile(path);

    const SpawnedSince importing;
    child(u"startImport"_s)->click();
    overlayButton(u"cancel"_s)->click();
    ASSERT_TRUE(importing.ended()); // an import that went on ends once its job has run
    EXPECT_EQ(count(u"tasks"_s, u"id IN ('t', 'u')"_s), 0);

    section->findChildren<SegmentedButton*>().at(1)->segment(1)->click();
    EXPECT_EQ(section->importMode(), ImportMode::Replace);
    child(u"startImport"_s)->click();
    overlayButton(u"confirm"_s)->click();
    EXPECT_EQ(takeMessage(), u"Import successful: 2 records"_s);
    EXPECT_EQ(count(u"tasks"_s), 2);
    EXPECT_FALSE(section->importFile().has_value());
    EXPECT_FALSE(child(u"startImport"_s)->isEnabled());
}

// The confirmation is a modal dialog for a screen reader too: found as a dialog named by its title, with Export
// behind it out of reach until it closes.
TEST_F(DataSectionTest, TheImportConfirmationIsAModalDialogForScreenReaders)
{
    installClickingButtonAccessibility();
    const QString path = homePath() + u"/good.json"_s;
    QFile good(path);
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(R"({"version": "1.0", "tables": {}})");
    good.close();
    section->setImportFile(path);
    child(u"startImport"_s)->click();
    QAbstractButton* cancel = overlayButton(u"cancel"_s);
    ASSERT_NE(cancel, nullptr);
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(
        Overlay::containing(cancel)->findChild<QWidget*>(u"overlayCard"_s));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::Dialog);
    EXPECT_EQ(box->text(QAccessible::Name), u"Confirm Import"_s);

    QAbstractButton* exportButton = child(u"export"_s);
    QSignalSpy exports(exportButton, &QAbstractButton::clicked);
    QAccessibleInterface* exportNode = QAccessible::queryAccessibleInterface(exportButton);
    exportNode->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(exports.count(), 0);

    cancel->click();
    exportNode->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(exports.count(), 1);
}

// A long import runs beside the window: a 10 ms timer keeps firing, the bar moves with the rows of the table being
// written, and Cancel puts every row back.
TEST_F(DataSectionTest, ImportRunsBesideTheWindowShowsItsRowsAndCancelUndoesIt)
{
    execute(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
            "INSERT INTO usage_events (id, category, key, start_time, created_at) "
            "SELECT 'bulk-' || i, 'app', 'k' || (i % 50), i * 1000, 1 FROM n"_s);
    const QString path =
        DataExportService(store(), clock(), homePath()).exportData({ExportDataType::UsageEvents}, ExportFormat::Json).path;
    execute(u"DELETE FROM usage_events WHERE id = 'bulk-1'"_s);
    section->findChildren<SegmentedButton*>().at(1)->segment(1)->click(); // replace
    section->setImportFile(path);

    int ticksDuringImport = 0;
    QString lineSeen;
    int barSeen = -1;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, &window, [&] {
        if (!section->importProgress()->isWatching())
            return;
        ++ticksDuringImport;
        const auto* bar = child<QProgressBar>(u"jobProgressBar"_s, section->importProgress());
        const auto* line = child<QLabel>(u"jobProgressLine"_s, section->importProgress());
        if (bar->maximum() > 0 && bar->value() > 0 && bar->value() < bar->maximum()
            && line->text().startsWith(u"usage_events: "_s)) {
            lineSeen = line->text();
            barSeen = bar->value();
        }
    });
    ticker.start();
    child(u"startImport"_s)->click();
    overlayButton(u"confirm"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticksDuringImport >= 5 && barSeen > 0; }, 120000))
        << "ticks " << ticksDuringImport << ", import still running: " << section->importProgress()->isWatching();
    EXPECT_TRUE(section->importProgress()->isVisible());
    EXPECT_FALSE(child(u"startImport"_s)->isEnabled());
    EXPECT_EQ(child<QPushButton>(u"startImport"_s)->text(), u"Importing..."_s);
    EXPECT_TRUE(child(u"export"_s)->isEnabled()) << "an import holds back only its own button";
    EXPECT_EQ(child<QPushButton>(u"export"_s)->text(), u"Export"_s);
    EXPECT_FALSE(section->exportProgress()->isVisible());
    EXPECT_TRUE(lineSeen.contains(u" of 60"_s) && lineSeen.endsWith(u"000 rows"_s)) << lineSeen.toStdString();
    child(u"cancelJob"_s, section->importProgress())->click();

    EXPECT_EQ(takeMessage(), u"Import cancelled: nothing was changed"_s);
    EXPECT_FALSE(section->importProgress()->isVisible());
    EXPECT_EQ(count(u"usage_events"_s), 59'999);
    EXPECT_EQ(count(u"usage_events"_s, u"id = 'bulk-1'"_s), 0);
    EXPECT_EQ(section->importFile(), std::optional<QString>(path)); // kept for another try
    EXPECT_TRUE(child(u"startImport"_s)->isEnabled());
}

class DataSectionOnItsDiskTest : public DataSectionTest {
protected:
    FullDisk disk; // in place before the store opens
};

// What an import meets in the store's disk, in another program and in the file, told in the user's words: no name of
// the store's tables, and "Import failed" once.
TEST_F(DataSectionOnItsDiskTest, TheImportSaysWhatItMetInTheUsersWords)
{
    const auto file = [this](const QString& name, const QByteArray& content) {
        QFile written(homePath() + u'/' + name);
        EXPECT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(content);
        return written.fileName();
    };
    const QString twoTasks = file(u"tasks.json"_s, R"({"version": "1.0", "tables": {"tasks": [
        {"id": "t", "title": "x", "created_at": 1}, {"id": "u", "title": "y", "created_at": 1}]}})");
    std::optional<SQLite::Database> reader;
    struct Case {
        const char* name;
        QString path;
        ImportMode mode;
        std::function<void()> meet;
        std::function<void()> leave;
        QString said;
        qint64 tasksAfter;
    };
    const Case cases[] = {
        {"the data folder's quota used up", twoTasks, ImportMode::Merge, [this] { disk.setQuotaUsedUp(true); },
         [this] { disk.setQuotaUsedUp(false); },
         u"Import failed: Your disk quota is used up: free some of your space, then try again."_s, 0},
        {"the data folder that cannot be written", twoTasks, ImportMode::Merge, [this] { disk.setReadOnly(true); },
         [this] { disk.setReadOnly(false); },
         u"Import failed: unable to open database: "_s + TableTransferStore::stagingPath(worker().databasePath()), 0},
        {"another program in a read of the store", twoTasks, ImportMode::Replace,
         [&] {
             reader.emplace(worker().databasePath().toStdString(), SQLite::OPEN_READONLY);
             reader->exec("BEGIN");
             reader->execAndGet("SELECT COUNT(*) FROM tasks");
         },
         [&] { reader.reset(); }, u"Import successful: 2 records"_s, 2},
        {"tables that are no lists of records",
         file(u"wrong.json"_s, R"({"version": "1.0", "tables": {"usage_events": {"a": 1}, "tasks": "none"}})"),
         ImportMode::Merge, [] {}, [] {}, u"Import failed: Invalid data: no table of the file is a list of records"_s,
         0},
        {"tables that are lists of plain values",
         file(u"plain.json"_s, R"({"version": "1.0", "tables": {"tasks": [1, 2, 3], "goals": ["a", "b"]}})"),
         ImportMode::Replace, [] {}, [] {}, u"Import failed: Invalid data: no table of the file is a list of records"_s,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute(u"DELETE FROM tasks"_s);
        section->findChildren<SegmentedButton*>().at(1)->segment(c.mode == ImportMode::Replace ? 1 : 0)->click();
        section->setImportFile(c.path);
        c.meet();
        child(u"startImport"_s)->click();
        overlayButton(u"confirm"_s)->click();
        const QString said = takeMessage();
        c.leave();
        EXPECT_EQ(said, c.said) << logLines(u"Import failed"_s).join(u"\n"_s).toStdString();
        EXPECT_EQ(count(u"tasks"_s), c.tasksAfter);
    }
}

TEST_F(DataViewTest, SelectFileAnswersAScreenReadersPressWhileTheSystemDialogIsOpen)
{
    auto* section = new DataManagementSection({worker(), clock(), picker, opener}); // the system's file dialog
    (new QVBoxLayout(&window))->addWidget(section);
    window.show();
    const QString path = homePath() + u"/export.json"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    bool closedByGuard = false; // a dialog run in a loop of its own is closed here, else the press never returns
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* dialog = window.findChild<QFileDialog*>()) {
            closedByGuard = true;
            dialog->reject();
        }
    });
    guard.start(3000);
    QAccessible::queryAccessibleInterface(child(u"selectFile"_s))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    guard.stop();
    EXPECT_FALSE(closedByGuard) << "the press waited for the dialog to close";
    auto* dialog = window.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept"); // as its Open button does
    EXPECT_EQ(section->importFile(), std::optional<QString>(path));
}

// Until the picker answers, nothing in the window acts; a cancelled pick keeps the file chosen before.
TEST_F(DataViewTest, NothingElseActsWhileTheFilePickerIsOpen)
{
    installClickingButtonAccessibility();
    std::function<void(std::optional<QString>)> answer;
    auto* section = new DataManagementSection(
        {worker(), clock(), picker, opener, [&answer](QWidget*, auto answered) { answer = std::move(answered); }});
    (new QVBoxLayout(&window))->addWidget(section);
    section->setImportFile(u"/data/first.json"_s);
    QSignalSpy exports(child(u"export"_s), &QAbstractButton::clicked);

    accessiblePress(child(u"selectFile"_s));
    ASSERT_TRUE(answer);
    accessiblePress(child(u"export"_s));
    EXPECT_EQ(exports.count(), 0);
    EXPECT_FALSE(child(u"selectFile"_s)->isEnabled());

    answer(std::nullopt);
    EXPECT_EQ(section->importFile(), std::optional<QString>(u"/data/first.json"_s));
    EXPECT_TRUE(child(u"export"_s)->isEnabled());
    accessiblePress(child(u"selectFile"_s));
    answer(u"/data/second.json"_s);
    EXPECT_EQ(section->importFile(), std::optional<QString>(u"/data/second.json"_s));
}

TEST(DataSectionFileSize, FollowsTheUnits)
{
    EXPECT_EQ(DataManagementSection::formatFileSize(1023), u"1023 B"_s);
    EXPECT_EQ(DataManagementSection::formatFileSize(1536), u"1.5 KB"_s);
    EXPECT_EQ(DataManagementSection::formatFileSize(1048576), u"1.0 MB"_s);
}

} // namespace
} // namespace orvane::test
