#include "analysis/transfer/store_recovery.h"
#include "cloud/backend_task_runner.h"
#include "store/database_worker.h"
#include "store/table_transfer_store.h"
#include "support/damaged_database.h"
#include "support/store_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

namespace orvane::test {
namespace {

// What a process killed now would leave of `folder`: a copy of every file in it as it is at this moment.
QString copyOfFolder(const QString& folder, const QString& copy)
{
    const QDir source(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = copy + u'/' + source.relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
    return copy;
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
    void startIn(DatabaseWorker& store)
    {
        store.wait([this](SqliteService& s) {
            finishStartedNewFile(s, m_clock);
            s.open();
        });
        checkFile(store);
    }

    static bool leftoversOfTheStart(const QString& folder)
    {
        return QFileInfo::exists(folder + u"/timetracker.db.new-file"_s)
            || QFileInfo::exists(folder + u"/timetracker.db.new-file-filling"_s);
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
    const StoreRecovery done = recover(store);

    EXPECT_FALSE(store.isDamaged());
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
    EXPECT_ANY_THROW(store.wait([this, exports](SqliteService& s) { startNewFileFromReadable(s, m_clock, exports); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(store.isDamaged());
    EXPECT_EQ(fileBytes(path), damaged);
}

TEST_F(StoreRecoveryTest, AStartAfterAKillAtAnyStepShowsTheHistoryOrTheDamagedFileNeverAnEmptyStore)
{
    const QString path = makeDamagedDatabase(dataPath(), m_clock, 6000);
    const QByteArray damaged = fileBytes(path);
    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    checkFile(store);
    std::map<NewFileStep, QString> killedAt; // what a kill at each step leaves
    const QString exports = exportsPath();
    const StoreRecovery done = store.wait([&](SqliteService& s) {
        return startNewFileFromReadable(s, m_clock, exports, [&](NewFileStep step) {
            if (!killedAt.contains(step))
                killedAt[step] = copyOfFolder(dataPath(), homePath() + u"/killed-"_s + QString::number(int(step)));
        });
    });
    const qint64 recovered = eventCount(store);
    ASSERT_GT(recovered, 0);
    ASSERT_EQ(killedAt.size(), 4u) << "every step was reached";

    for (const auto& [step, folder] : killedAt) {
        SCOPED_TRACE(int(step));
        DatabaseWorker next(m_clock, m_bus, StoreOptions{folder});
        startIn(next);
        if (step == NewFileStep::NoteWritten) {
            EXPECT_TRUE(next.isDamaged()) << "the damaged file shows as damaged again";
            EXPECT_EQ(fileBytes(folder + u"/timetracker.db"_s), damaged);
        } else {
            EXPECT_FALSE(next.isDamaged());
            EXPECT_EQ(eventCount(next), recovered) << "the new file has what could be read";
            EXPECT_EQ(fileBytes(folder + u'/' + QFileInfo(done.damagedPath).fileName()), damaged);
        }
        EXPECT_FALSE(leftoversOfTheStart(folder));
    }
}

TEST_F(StoreRecoveryTest, WithoutTheKeptExportTheDamagedFileIsPutBack)
{
    const QString path = makeDamagedDatabase(dataPath(), m_clock, 6000);
    const QByteArray damaged = fileBytes(path);
    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    checkFile(store);
    const QString exports = exportsPath();
    QString killed;
    QString exported;
    // The export goes while the new file would fill: the start fails, and the damaged file is back in place.
    EXPECT_ANY_THROW(store.wait([&](SqliteService& s) {
        startNewFileFromReadable(s, m_clock, exports, [&](NewFileStep step) {
            if (step != NewFileStep::FileSetAside)
                return;
            killed = copyOfFolder(dataPath(), homePath() + u"/killed"_s);
            exported = QDir(exports).entryInfoList({u"*.json"_s}).value(0).filePath();
            QFile::remove(exported);
        });
    }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(exported.isEmpty());
    EXPECT_TRUE(store.isDamaged());
    EXPECT_EQ(fileBytes(path), damaged);
    EXPECT_FALSE(leftoversOfTheStart(dataPath()));
    EXPECT_EQ(QDir(dataPath()).entryList({u"timetracker.db.damaged-*"_s}), QStringList());

    // A start after a kill at that step finds no export either.
    DatabaseWorker next(m_clock, m_bus, StoreOptions{killed});
    startIn(next);
    EXPECT_TRUE(next.isDamaged());
    EXPECT_EQ(fileBytes(killed + u"/timetracker.db"_s), damaged);
    EXPECT_FALSE(leftoversOfTheStart(killed));
}

} // namespace
} // namespace orvane::test
