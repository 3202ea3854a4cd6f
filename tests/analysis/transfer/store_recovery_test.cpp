#include "analysis/transfer/store_recovery.h"
#include "cloud/backend_task_runner.h"
#include "store/database_worker.h"
#include "store/store_internals.h"
#include "store/table_transfer_store.h"
#include "support/damaged_database.h"
#include "support/store_test.h"
#include "tracking/usage_persistor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ranges>
#include <utility>
#include <vector>

namespace orvane::test {
namespace {

// What a process killed at each step would have left: the step and a copy of the data folder then, in order.
using KillPoints = std::vector<std::pair<NewFileStep, QString>>;

// Records a kill point at each step from `from` on (the filling, told every few thousand rows, once).
NewFileStepReached killAtEachStep(KillPoints& points, const QString& folder, const QString& copies,
                                  const std::function<bool(NewFileStep)>& from = {})
{
    return [&points, folder, copies, from](NewFileStep step) {
        const bool filledBefore
            = std::ranges::any_of(points, [](const auto& point) { return point.first == NewFileStep::Filling; });
        if ((from && !from(step)) || (step == NewFileStep::Filling && filledBefore))
            return;
        points.emplace_back(step, copyOfFolder(folder, copies + u"/killed-"_s + QString::number(points.size())));
    };
}

// The folder of each kill point as the kill left it, and a copy with an empty file at the store's path when the
// path was free: any program that opens the path then makes one.
KillPoints withEmptyFileAtThePath(const KillPoints& points)
{
    KillPoints starts;
    for (const auto& [step, killed] : points) {
        starts.emplace_back(step, killed);
        QFile empty(copyOfFolder(killed, killed + u"-empty-file"_s) + u"/timetracker.db"_s);
        if (!empty.exists() && empty.open(QIODevice::WriteOnly))
            starts.emplace_back(step, QFileInfo(empty).absolutePath());
    }
    return starts;
}

class StoreRecoveryTest : public TempHomeTest {
protected:
    FakeClock m_clock{localTime(2026, 3, 10, 9, 0, 0)};
    ChangeBus m_bus{m_clock};

    QString exportsPath() const { return homePath() + u"/exports"_s; }

    // Opens the damaged file and starts a new one from what can be read of it.
    // Checks the file's pages, as each start does after the open, and lets the worker say what it found.
    static void checkFile(DatabaseWorker& store)
    {
        runTask(store.checkFile());
        QCoreApplication::processEvents();
    }

    StoreRecovery recover(DatabaseWorker& store)
    {
        checkFile(store);
        EXPECT_TRUE(store.isDamaged());
        const QString exports = exportsPath();
        StoreRecovery done = store.wait(
            [this, exports](SqliteService& s) { return startNewFileFromReadable(s, m_clock, exports); });
        QCoreApplication::processEvents();
        return done;
    }

    // Starts the store in `folder` as the app does: whatever a killed start of a new file left is finished
    // first, then the file opens and its pages are checked.
    LeftNewFile startIn(DatabaseWorker& store)
    {
        const LeftNewFile left = store.wait([this, exports = exportsPath()](SqliteService& s) {
            LeftNewFile found = finishStartedNewFile(s, m_clock, {}, exports);
            s.open();
            return found;
        });
        checkFile(store);
        return left;
    }

    static QStringList filesAside(const QString& folder)
    {
        return QDir(folder).entryList({u"timetracker.db.damaged-*"_s});
    }

    static bool leftoversOfTheStart(const QString& folder)
    {
        return QFileInfo::exists(folder + u"/timetracker.db.new-file"_s)
            || QFileInfo::exists(folder + u"/timetracker.db.new-file-filling"_s);
    }

    static LocalDataId dataIdIn(DatabaseWorker& store)
    {
        return store.wait([](SqliteService& s) { return s.account().localDataId(); });
    }

    static void expectSameData(const LocalDataId& held, const LocalDataId& before)
    {
        EXPECT_EQ(held.id, before.id) << "the new file holds the same data";
        EXPECT_EQ(held.clearedAtMs, before.clearedAtMs);
    }

    static void settle(DatabaseWorker& store)
    {
        do {
            QCoreApplication::processEvents();
        } while (store.pendingJobs() > 0);
    }

    static qint64 eventCount(DatabaseWorker& store)
    {
        return store.wait([](SqliteService& s) { return TableTransferStore(s).countRows(u"usage_events"_s, {}); });
    }
};

TEST_F(StoreRecoveryTest, NewFileGetsWhatCouldBeReadAndTheDamagedOneIsKept)
{
    constexpr int kEvents = 6000;
    const QString path = makeDamagedDatabase(dataPath(), m_clock, kEvents);
    const QByteArray damaged = fileBytes(path);
    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    const LocalDataId before = dataIdIn(store);
    const StoreRecovery done = recover(store);

    EXPECT_FALSE(store.isDamaged());
    expectSameData(dataIdIn(store), before);
    EXPECT_EQ(fileBytes(done.damagedPath), damaged) << "the damaged file is kept as it was";
    EXPECT_TRUE(done.readable.path.startsWith(exportsPath())) << done.readable.path.toStdString();
    EXPECT_TRUE(QFile::exists(done.readable.path));
    EXPECT_TRUE(done.imported.success) << done.imported.messages.join(u"; "_s).toStdString();
    const qint64 events = eventCount(store);
    EXPECT_GT(events, 0);
    EXPECT_LE(events, kEvents);
    EXPECT_EQ(done.imported.counts.value(u"usage_events"_s), events);
    EXPECT_TRUE(store.wait([](SqliteService& s) { return s.quickCheck(); }).isEmpty()) << "the new file is sound";
    EXPECT_NO_THROW(store.wait([](SqliteService& s) { s.settings().setString(u"theme_mode"_s, u"dark"_s); }));
}

TEST_F(StoreRecoveryTest, RowsAfterBrokenPagesOfATableAreRecovered)
{
    // The broken stretch lies in the middle of the events' pages: the rows on later pages are still readable.
    constexpr int kEvents = 20000;
    makeDamagedDatabase(dataPath(), m_clock, kEvents);
    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    const StoreRecovery done = recover(store);

    const qint64 events = eventCount(store);
    EXPECT_GT(events, kEvents * 9 / 10);
    EXPECT_LT(events, kEvents) << "some rows were on the broken pages";
    EXPECT_TRUE(done.readable.unreadableTables.contains(u"usage_events"_s)) << "the table is listed as read in part";
}

TEST_F(StoreRecoveryTest, NothingChangesWhenTheExportCannotBeWritten)
{
    const QString path = makeDamagedDatabase(dataPath(), m_clock, 6000);
    const QByteArray damaged = fileBytes(path);
    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    runTask(store.checkFile());
    QFile blocker(homePath() + u"/blocker"_s); // a file where the exports folder's parent should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QString exports = blocker.fileName() + u"/exports"_s;
    EXPECT_THROW(store.wait([this, exports](SqliteService& s) { startNewFileFromReadable(s, m_clock, exports); }),
                 NewFileFailed);
    QCoreApplication::processEvents();
    EXPECT_TRUE(store.isDamaged());
    EXPECT_EQ(fileBytes(path), damaged);
    EXPECT_FALSE(leftoversOfTheStart(dataPath()));
}

// Tracking goes on across a new file: what it spools there while the store refuses its events is the data it was
// made in, which the next process stores.
TEST_F(StoreRecoveryTest, UsageSpooledAfterANewFileIsStoredByTheNextProcess)
{
    makeDamagedDatabase(dataPath(), m_clock, 6000);
    const QString spoolPath = homePath() + u"/spool/usage_events_spool.jsonl"_s;
    const auto exec = [](const char* statement) {
        return [statement](SqliteService& s) { StoreInternals::database(s).exec(statement); };
    };
    {
        DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
        UsagePersistor persistor(store, m_clock, spoolPath);
        persistor.start(); // learns which data the store holds
        settle(store);
        recover(store);
        store.wait(exec("ALTER TABLE usage_events RENAME COLUMN title TO window_title")); // the store refuses events
        for (int i = 0; i < 6; ++i)
            persistor.add(appEvent(u"after-"_s + QString::number(i), m_clock.now().addSecs(i * 10), 10),
                          store.dataGeneration().stamp());
        m_clock.advanceSeconds(10);
        settle(store);
        ASSERT_TRUE(persistor.storageFailing());
        ASSERT_TRUE(QFile::exists(spoolPath));
        store.wait(exec("ALTER TABLE usage_events RENAME COLUMN window_title TO title"));
    } // killed: the spool stays

    DatabaseWorker next(m_clock, m_bus, StoreOptions{dataPath()});
    UsagePersistor nextPersistor(next, m_clock, spoolPath);
    nextPersistor.start();
    settle(next);
    EXPECT_EQ(next.wait([](SqliteService& s) {
        return StoreInternals::database(s).execAndGet("SELECT COUNT(*) FROM usage_events WHERE key LIKE 'after-%'")
            .getInt64();
    }),
              6);
    EXPECT_FALSE(QFile::exists(spoolPath));
}

// A kill at each step, the renames of the damaged file's three files included; each start after one runs as the
// folder was left, and again with an empty file that another program made at the store's path while it was free.
// A start after a kill before the damaged file moved removes the export of that try, which nobody was told of: those
// start last, since the others are finished from it.
TEST_F(StoreRecoveryTest, AStartAfterAKillAtAnyStepShowsTheHistoryOrTheDamagedFileNeverAnEmptyStore_Large)
{
    const QString path = makeDamagedDatabase(dataPath(), m_clock, 6000, 300);
    const QByteArray damaged = fileBytes(path);
    const QByteArray damagedLog = fileBytes(path + u"-wal"_s);
    ASSERT_FALSE(damagedLog.isEmpty());
    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    checkFile(store);
    const LocalDataId before = dataIdIn(store);
    KillPoints killedAt;
    const QString exports = exportsPath();
    const NewFileStepReached reached = killAtEachStep(killedAt, dataPath(), homePath());
    const StoreRecovery done = store.wait(
        [&](SqliteService& s) { return startNewFileFromReadable(s, m_clock, exports, reached); });
    const qint64 recovered = eventCount(store);
    ASSERT_GT(recovered, 0);
    const auto reachedSteps = killedAt | std::views::keys;
    EXPECT_EQ(std::vector(reachedSteps.begin(), reachedSteps.end()),
              (std::vector{NewFileStep::ExportNamed, NewFileStep::Exported, NewFileStep::NoteWritten,
                           NewFileStep::FileMoved, NewFileStep::FileMoved, NewFileStep::FileMoved,
                           NewFileStep::FileSetAside, NewFileStep::Filling, NewFileStep::InPlace}));

    const QString asideName = QFileInfo(done.damagedPath).fileName();
    const auto beforeMove = [](NewFileStep step) {
        return step == NewFileStep::ExportNamed || step == NewFileStep::Exported || step == NewFileStep::NoteWritten;
    };
    KillPoints starts = withEmptyFileAtThePath(killedAt);
    std::ranges::stable_partition(starts, [&](const auto& point) { return !beforeMove(point.first); });
    for (const auto& [step, folder] : starts) {
        SCOPED_TRACE(folder.toStdString());
        DatabaseWorker next(m_clock, m_bus, StoreOptions{folder});
        const LeftNewFile left = startIn(next);
        if (beforeMove(step)) {
            EXPECT_TRUE(next.isDamaged()) << "the damaged file shows as damaged again";
            EXPECT_EQ(fileBytes(folder + u"/timetracker.db"_s), damaged);
            EXPECT_EQ(left.outcome, LeftNewFile::Outcome::None);
            EXPECT_FALSE(QFile::exists(done.readable.path)) << "the export of a try nobody was told of is left";
        } else {
            EXPECT_FALSE(next.isDamaged());
            EXPECT_EQ(eventCount(next), recovered) << "the new file has what could be read";
            expectSameData(dataIdIn(next), before);
            EXPECT_EQ(fileBytes(folder + u'/' + asideName), damaged);
            EXPECT_EQ(fileBytes(folder + u'/' + asideName + u"-wal"_s), damagedLog) << "its last commits";
            EXPECT_EQ(filesAside(folder), (QStringList{asideName, asideName + u"-shm"_s, asideName + u"-wal"_s}));
            EXPECT_EQ(left.outcome, LeftNewFile::Outcome::Finished) << "finished at this start, or found finished";
            EXPECT_EQ(left.recovery.damagedPath, folder + u'/' + asideName);
            EXPECT_EQ(left.recovery.readable.path, done.readable.path);
            EXPECT_EQ(left.recovery.readable.unreadableTables, done.readable.unreadableTables);
            EXPECT_EQ(left.recovery.imported.counts.value(u"usage_events"_s), recovered);
        }
        EXPECT_FALSE(leftoversOfTheStart(folder));
    }
}

// The new file cannot be made (the export is gone): the damaged file goes back. A kill before the put-back, or
// between any two of its renames, leaves a start that finishes it: the file and its log are back whole, and the
// start says why.
TEST_F(StoreRecoveryTest, AKillWhileTheDamagedFileGoesBackLosesNoneOfIt_Large)
{
    const QString path = makeDamagedDatabase(dataPath(), m_clock, 6000, 300);
    const QByteArray damaged = fileBytes(path);
    const QByteArray damagedLog = fileBytes(path + u"-wal"_s);
    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    checkFile(store);
    const QString exports = exportsPath();
    KillPoints killedAt;
    bool exportGone = false;
    const NewFileStepReached record = killAtEachStep(killedAt, dataPath(), homePath(), [&](NewFileStep step) {
        if (step == NewFileStep::FileSetAside) {
            exportGone = QFile::remove(QDir(exports).entryInfoList({u"*.json"_s}).value(0).filePath());
        }
        return exportGone;
    });
    EXPECT_THROW(store.wait([&](SqliteService& s) { startNewFileFromReadable(s, m_clock, exports, record); }),
                 NewFileFailed);
    QCoreApplication::processEvents();
    EXPECT_TRUE(exportGone);
    EXPECT_TRUE(store.isDamaged());
    EXPECT_EQ(fileBytes(path), damaged);
    EXPECT_EQ(fileBytes(path + u"-wal"_s), damagedLog);
    EXPECT_FALSE(leftoversOfTheStart(dataPath()));
    EXPECT_EQ(filesAside(dataPath()), QStringList());
    const auto reachedSteps = killedAt | std::views::keys;
    EXPECT_EQ(std::vector(reachedSteps.begin(), reachedSteps.end()),
              (std::vector{NewFileStep::FileSetAside, NewFileStep::PutBackNoted, NewFileStep::FileMoved,
                           NewFileStep::FileMoved, NewFileStep::FileMoved}));

    for (const auto& [step, folder] : withEmptyFileAtThePath(killedAt)) {
        SCOPED_TRACE(folder.toStdString());
        DatabaseWorker next(m_clock, m_bus, StoreOptions{folder});
        const LeftNewFile left = startIn(next);
        EXPECT_TRUE(next.isDamaged());
        EXPECT_EQ(fileBytes(folder + u"/timetracker.db"_s), damaged);
        EXPECT_EQ(fileBytes(folder + u"/timetracker.db-wal"_s), damagedLog) << "its last commits are back";
        EXPECT_EQ(filesAside(folder), QStringList());
        EXPECT_FALSE(leftoversOfTheStart(folder));
        EXPECT_EQ(left.outcome, LeftNewFile::Outcome::PutBack);
        EXPECT_FALSE(left.why.isEmpty()) << "the start says why";
    }
}

// The note beside the store's file is read from the disk, where any program may have written it: whatever it names as
// the export of a try, only an export of the exports folder, by its name and place, is removed with the try.
TEST_F(StoreRecoveryTest, OnlyAnExportOfTheExportsFolderGoesWhateverTheNoteNames)
{
    const QString exports = exportsPath();
    const QString exportName = u"delmavrik_export_2026-03-10T08-00-00.json"_s;
    struct Case {
        const char* name;
        QString named; // as the note names it
        bool removed;
    };
    const std::vector<Case> cases = {
        {"an export of the exports folder", exports + u'/' + exportName, true},
        {"an export of the exports folder with a number", exports + u"/delmavrik_export_2026-03-10T08-00-00-2.json"_s,
         true},
        {"the user's notes", documentsPath() + u"/my-notes.txt"_s, false},
        {"another file of the exports folder", exports + u"/my-notes.txt"_s, false},
        {"a file named as an export elsewhere", documentsPath() + u'/' + exportName, false},
        {"a file named as an export, reached through the exports folder", exports + u"/../"_s + exportName, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = homePath() + u"/data-"_s + QString::fromLatin1(c.name).replace(u' ', u'-');
        SqliteService(m_clock, StoreOptions{folder}).open(); // a sound file, from which the try never moved
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.named).absolutePath()));
        QFile named(c.named);
        ASSERT_TRUE(named.open(QIODevice::WriteOnly));
        named.write("the user's own words");
        named.close();
        QFile note(folder + u"/timetracker.db.new-file"_s);
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("{\"export\": \"" + c.named.toUtf8() + "\", \"aside\": \"timetracker.db.damaged-20260310-080000\"}");
        note.close();

        DatabaseWorker store(m_clock, m_bus, StoreOptions{folder});
        EXPECT_EQ(startIn(store).outcome, LeftNewFile::Outcome::None);
        EXPECT_FALSE(store.isDamaged());
        EXPECT_EQ(QFile::exists(c.named), !c.removed);
        EXPECT_FALSE(leftoversOfTheStart(folder));
        QFile::remove(c.named);
    }
}

} // namespace
} // namespace orvane::test

