#include "app/store_opening.h"
#include "analysis/transfer/store_recovery.h"
#include "core/change_bus.h"
#include "store/database_worker.h"
#include "store/replacement_database.h"
#include "store/sqlite_service.h"
#include "store/table_transfer_store.h"
#include "support/damaged_database.h"
#include "support/fake_clock.h"
#include "support/full_disk.h"
#include "support/store_test.h"
#include "ui/notices/damaged_store_bar.h"
#include "ui/notices/store_file_texts.h"
#include "ui/root/splash_view.h"
#include "ui/text/language.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <SQLiteCpp/Database.h>

#include <cerrno>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

// Runs a scope as the unprivileged user "nobody" when the tests run as root, who could write any file.
class AsUnprivilegedUser final {
public:
    // The files of keptByRoot stay root's.
    explicit AsUnprivilegedUser(const QString& home, const QStringList& keptByRoot = {})
    {
        if (::geteuid() != 0)
            return;
        chownTree(home);
        for (const QString& path : keptByRoot)
            [[maybe_unused]] const int kept = ::lchown(QFile::encodeName(path).constData(), 0, 0);
        // Real and effective ids both, since access checks use the real one; the saved id lets root return.
        m_switched = ::setresgid(kNobody, kNobody, 0) == 0 && ::setresuid(kNobody, kNobody, 0) == 0;
    }
    ~AsUnprivilegedUser()
    {
        if (m_switched) {
            [[maybe_unused]] const int user = ::setresuid(0, 0, 0);
            [[maybe_unused]] const int group = ::setresgid(0, 0, 0);
        }
    }
    bool ok() const { return ::geteuid() != 0; }

private:
    static constexpr uid_t kNobody = 65534;
    static void chownTree(const QString& path)
    {
        [[maybe_unused]] const int changed = ::lchown(QFile::encodeName(path).constData(), kNobody, kNobody);
        const QDir dir(path);
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            chownTree(dir.filePath(name));
    }
    bool m_switched = false;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class StoreOpeningTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        setActiveLanguage(Language::English);
        ::chmod(QFile::encodeName(homePath()).constData(), 0755);
    }
    void TearDown() override
    {
        setActiveLanguage(Language::English);
        TempHomeTest::TearDown();
    }

    // A database as the app leaves it, with some rows, closed.
    QString makeDatabase(const QString& folder)
    {
        SqliteService store(m_clock, StoreOptions{folder, {}, false, [] { return u"en_US"_s; }});
        store.open();
        QList<UsageEvent> events;
        for (int i = 0; i < 200; ++i)
            events.append(test::appEvent(u"app%1"_s.arg(i), test::localTime(2026, 3, 9, 8, 0, 0).addSecs(i * 60), 60));
        store.usageEvents().insertEvents(events);
        return store.databasePath();
    }

    // A start of the app in folder: the store opens as the app opens it (with exports as its exports folder), its
    // splash told of a rebuild and its damaged-file bar of what came of a new file under way.
    struct Start {
        std::unique_ptr<DatabaseWorker> store;
        std::unique_ptr<SplashView> splash = std::make_unique<SplashView>();
        std::unique_ptr<DamagedStoreBar> bar;
        QStringList told;
    };
    Start startIn(const QString& folder, const QString& exports = {})
    {
        Start start;
        start.store = std::make_unique<DatabaseWorker>(m_clock, m_bus, StoreOptions{folder});
        std::optional<LeftNewFile> left;
        QStringList& told = start.told;
        StoreOpeningSteps steps{.rebuilding = [&told, splash = start.splash.get()] {
                                    EXPECT_EQ(QThread::currentThread(), qApp->thread());
                                    told.append(u"rebuilding"_s);
                                    splash->showRebuilding();
                                },
                                .leftNewFile = [&told, &left](const LeftNewFile& found) {
                                    told.append(u"done"_s);
                                    left = found;
                                },
                                .exportsFolder = exports};
        EXPECT_EQ(QCoro::waitFor(openLocalStore(*start.store, m_clock, steps)), std::nullopt);
        start.bar = std::make_unique<DamagedStoreBar>(*start.store, m_clock);
        start.bar->setExportsFolder(exports);
        if (left)
            start.bar->showLeftNewFile(*left);
        EXPECT_TRUE(QTest::qWaitFor([&start] { return start.store->pendingJobs() == 0; }));
        QCoreApplication::processEvents();
        return start;
    }

    test::FakeClock m_clock{test::localTime(2026, 3, 10, 9, 0, 0)};
    ChangeBus m_bus{m_clock};
};

const QString kFileUnchanged = u"The file has not been changed."_s;

TEST_F(StoreOpeningTest, UnopenableDatabaseIsExplainedAndLeftAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> damage; // leaves the file at folder/timetracker.db
        QString reason;
        QString detail = {}; // what the details say: the error and the system's words for its cause
        QString left = kFileUnchanged; // what the text says of the path after the attempt
        bool unprivileged = false;
        bool fileStaysRoots = false; // the file keeps its owner, root, when the test gives up root's rights
        std::function<void(test::FullDisk&)> disk = {}; // how SQLite's files fail while the store opens
    };
    const auto sharedMemoryError = [](int error) {
        return [error](test::FullDisk& disk) { disk.setSharedMemoryError(error); };
    };
    const QString dbName = u"timetracker.db"_s;
    const std::vector<Case> cases = {
        {"junk", [&](const QString& folder) {
             writeAll(folder + u'/' + dbName, QByteArray("Orvane? no, a shopping list.\n").repeated(200));
         }, u"The file is not a database, or it is damaged."_s},
        {"cut short", [&](const QString& folder) {
             const QString path = makeDatabase(folder);
             writeAll(path, readAll(path).left(3000));
         }, u"The file is not a database, or it is damaged."_s},
        {"written by a newer version", [&](const QString& folder) {
             SQLite::Database newer((folder + u'/' + dbName).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
             newer.exec("CREATE TABLE future_table (id TEXT)"); // in rollback-journal mode
             newer.exec("PRAGMA user_version = 99");
         }, u"written by a newer version of Orvane. Update Orvane"_s},
        {"full disk", [&](const QString& folder) {
             // A file of the release before: its open has to write.
             SQLite::Database(makeDatabase(folder).toStdString(), SQLite::OPEN_READWRITE).exec("PRAGMA user_version = 5");
         }, u"The disk is full. Free some space"_s, u"database or disk is full"_s, kFileUnchanged, false, false,
         [](test::FullDisk& disk) { disk.setFull(true); }},
        {"full disk that has no room for the shared-memory file", [&](const QString& folder) { makeDatabase(folder); },
         u"The disk is full. Free some space"_s, u"disk I/O error (No space left on device)"_s, kFileUnchanged, false,
         false, [](test::FullDisk& disk) {
             disk.setFull(true);
             disk.setSharedMemoryError(ENOSPC);
         }},
        {"used-up disk quota", [&](const QString& folder) { makeDatabase(folder); },
         u"Your disk quota is used up. Free some of your space"_s, u"disk I/O error (Disk quota exceeded)"_s,
         kFileUnchanged, false, false, sharedMemoryError(EDQUOT)},
        {"shared-memory file that cannot grow for another reason", [&](const QString& folder) { makeDatabase(folder); },
         u"It could not be opened."_s, u"disk I/O error (Input/output error)"_s, kFileUnchanged, false, false,
         sharedMemoryError(EIO)},
        {"read-only file system", [&](const QString& folder) { makeDatabase(folder); },
         u"The disk or partition that holds it is mounted read-only."_s,
         u"attempt to write a readonly database (Read-only file system)"_s, kFileUnchanged, false, false,
         [](test::FullDisk& disk) { disk.setReadOnly(true); }},
        {"folder in the file's place", [&](const QString& folder) { QDir(folder).mkdir(dbName); },
         u"A folder, not a file, is at this path."_s, u"unable to open database file (Is a directory)"_s, QString()},
        {"read-only file", [&](const QString& folder) {
             writeAll(folder + u'/' + dbName, QByteArray()); // an empty file: the store would write its schema
             ::chmod(QFile::encodeName(folder + u'/' + dbName).constData(), 0444);
         }, u"The file is read-only."_s, u"attempt to write a readonly database (Permission denied)"_s, kFileUnchanged,
         true},
        {"file of another user", [&](const QString& folder) { makeDatabase(folder); },
         u"The file belongs to another user, root, so Orvane cannot write to it."_s,
         u"attempt to write a readonly database (Permission denied)"_s, kFileUnchanged, true, true},
        {"folder that cannot be written", [&](const QString& folder) {
             ::chmod(QFile::encodeName(folder).constData(), 0555);
         }, u"Its folder cannot be written."_s, u"unable to open database file (Permission denied)"_s,
         u"No file was made."_s, true},
        {"folder that cannot take the shared-memory file", [&](const QString& folder) {
             makeDatabase(folder);
             ::chmod(QFile::encodeName(folder).constData(), 0555);
         }, u"Its folder cannot be written."_s, u"attempt to write a readonly database (Permission denied)"_s,
         kFileUnchanged, true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = homePath() + u"/data-"_s + QString::fromLatin1(c.name).replace(u' ', u'-');
        ASSERT_TRUE(QDir().mkpath(folder));
        c.damage(folder);
        const QString path = folder + u'/' + dbName;
        const bool existed = QFile::exists(path);
        const QByteArray before = readAll(path);
        const qsizetype initializedBefore = logLines(u"SQLite database initialized"_s).size();

        std::optional<StoreOpenFailure> failure;
        {
            AsUnprivilegedUser user(homePath(), c.fileStaysRoots ? QStringList{path} : QStringList());
            if (c.unprivileged && !user.ok())
                GTEST_SKIP() << "cannot drop root rights here";
            std::optional<test::FullDisk> disk;
            if (c.disk)
                c.disk(disk.emplace());
            DatabaseWorker store(m_clock, m_bus, StoreOptions{folder});
            failure = QCoro::waitFor(openLocalStore(store, m_clock));
        }

        ASSERT_TRUE(failure.has_value());
        const std::string text = failure->text.toStdString();
        EXPECT_TRUE(failure->text.contains(path)) << text;
        EXPECT_TRUE(failure->text.contains(c.reason)) << text;
        EXPECT_TRUE(failure->text.contains(u"Details: "_s + c.detail)) << text;
        EXPECT_TRUE(failure->text.endsWith(c.left)) << text;
        EXPECT_EQ(failure->text.contains(kFileUnchanged), c.left == kFileUnchanged) << text;
        EXPECT_EQ(failure->text.contains(u"The file is read-only."_s), c.reason.contains(u"The file is read-only."_s))
            << text;
        EXPECT_EQ(failure->text.contains(u"damaged"_s), c.reason.contains(u"damaged"_s))
            << "only a damaged file is called damaged: " << text;
        EXPECT_EQ(failure->text.contains(u"disk is full"_s), c.reason.contains(u"disk is full"_s)) << text;
        EXPECT_EQ(QFile::exists(path), existed);
        EXPECT_EQ(readAll(path), before) << "the file was changed";
        EXPECT_EQ(logLines(u"SQLite database initialized"_s).size(), initializedBefore);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
    EXPECT_EQ(logLines(u"SQLite database could not be opened"_s).size(), cases.size());
}

// An open that fails says what it left at the store's path, as it is then: that the file was not changed only
// where it was not; where a new file under way had the damaged file moved, where that file and the export are.
TEST_F(StoreOpeningTest, AFailedOpenSaysWhatItLeftAtThePath)
{
    const QString exported = homePath() + u"/exports/delmavrik_export_2026-03-10T08-00-00.json"_s;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(exported).absolutePath()));
    writeAll(exported, "{\"version\": \"1.0\", \"tables\": {}}");
    const QString asideName = u"timetracker.db.damaged-20260310-080000"_s;
    // A note of a new file under way, the damaged file (junk here) set aside under asideName.
    const auto underWay = [&](const QString& folder, const QByteArray& putBack) {
        QByteArray note = "{\"export\": \"" + exported.toUtf8() + "\", \"aside\": \"" + asideName.toUtf8() + "\"";
        if (!putBack.isEmpty())
            note += ", \"putBack\": \"" + putBack + "\"";
        writeAll(folder + u"/timetracker.db.new-file"_s, note + "}");
        writeAll(folder + u'/' + asideName, QByteArray("no database, this\n").repeated(300));
    };
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> prepare;
        QStringList said;
        bool unprivileged = false;
        bool fullDisk = false;
    };
    const std::vector<Case> cases = {
        {"first start on a full disk", [](const QString&) {}, {u"An empty file was made at this path."_s}, false,
         true},
        {"damaged file that went back and cannot be opened",
         [&](const QString& folder) { underWay(folder, "the export could not be read"); },
         {u"The damaged file is back at this path."_s, u"What could be read is in "_s + exported}},
        {"damaged file that cannot go back", [&](const QString& folder) {
             underWay(folder, {});
             ::chmod(QFile::encodeName(folder).constData(), 0555);
         },
         {u"No file was made."_s, u"The damaged file is kept at "_s, asideName, u"What could be read is in "_s + exported},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = homePath() + u"/data-"_s + QString::fromLatin1(c.name).replace(u' ', u'-');
        ASSERT_TRUE(QDir().mkpath(folder));
        c.prepare(folder);
        std::optional<StoreOpenFailure> failure;
        {
            AsUnprivilegedUser user(homePath());
            if (c.unprivileged && !user.ok())
                GTEST_SKIP() << "cannot drop root rights here";
            std::optional<test::FullDisk> disk;
            if (c.fullDisk)
                disk.emplace().setFull(true);
            DatabaseWorker store(m_clock, m_bus, StoreOptions{folder});
            failure = QCoro::waitFor(openLocalStore(store, m_clock));
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        ASSERT_TRUE(failure.has_value());
        const std::string text = failure->text.toStdString();
        for (const QString& said : c.said)
            EXPECT_TRUE(failure->text.contains(said)) << text;
        EXPECT_FALSE(failure->text.contains(kFileUnchanged)) << text;
    }
}

// A damaged file that went back but cannot be opened, set aside for an empty new file at the user's choice: the new
// file under way is given up, and the export that the message named stays.
TEST_F(StoreOpeningTest, AnEmptyFileChosenOverABrokenOffNewFileKeepsTheExportTheMessageNamed)
{
    const QString exported = homePath() + u"/exports/delmavrik_export_2026-03-10T08-00-00.json"_s;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(exported).absolutePath()));
    writeAll(exported, "{\"version\": \"1.0\", \"tables\": {}}");
    writeAll(dataPath() + u"/timetracker.db.new-file"_s,
             "{\"export\": \"" + exported.toUtf8()
                 + "\", \"aside\": \"timetracker.db.damaged-20260310-080000\", \"putBack\": \"no room\"}");
    writeAll(dataPath() + u"/timetracker.db.damaged-20260310-080000"_s, QByteArray("no database\n").repeated(300));
    {
        DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
        const std::optional<StoreOpenFailure> failure = QCoro::waitFor(openLocalStore(store, m_clock));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->fault, StoreFault::Damaged);
        EXPECT_TRUE(failure->text.contains(exported)) << failure->text.toStdString();
        EXPECT_EQ(QCoro::waitFor(openNewStoreFile(store)), std::nullopt);
    }
    Start next = startIn(dataPath(), homePath() + u"/exports"_s);
    EXPECT_TRUE(next.bar->isHidden()) << next.bar->message()->text().toStdString();
    EXPECT_FALSE(next.store->isDamaged());
    EXPECT_TRUE(QFile::exists(exported));
}

TEST_F(StoreOpeningTest, MessageFollowsTheActiveLanguage)
{
    setActiveLanguage(Language::Chinese);
    const QString folder = dataPath();
    QDir(folder).mkdir(u"timetracker.db"_s);
    DatabaseWorker store(m_clock, m_bus, StoreOptions{folder});
    const std::optional<StoreOpenFailure> failure = QCoro::waitFor(openLocalStore(store, m_clock));
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->text.contains(u"无法打开它的数据库"_s)) << failure->text.toStdString();
    EXPECT_TRUE(failure->text.contains(u"此路径上是一个文件夹"_s)) << failure->text.toStdString();
}

TEST_F(StoreOpeningTest, DamagedFileIsSetAsideForANewOne)
{
    const QString path = dataPath() + u"/timetracker.db"_s;
    const QByteArray junk = QByteArray("not a database at all\n").repeated(300);
    writeAll(path, junk);
    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    const std::optional<StoreOpenFailure> failure = QCoro::waitFor(openLocalStore(store, m_clock));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->fault, StoreFault::Damaged);

    EXPECT_EQ(QCoro::waitFor(openNewStoreFile(store)), std::nullopt);
    EXPECT_EQ(store.wait([](SqliteService& service) { return service.usageTypes().getAll().size(); }), 8);
    const QStringList aside = QDir(dataPath()).entryList({u"timetracker.db.damaged-*"_s});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readAll(dataPath() + u'/' + aside.first()), junk) << "the damaged file is kept as it was";
}

// Damage inside a file that opens: the first write asked for after the open is refused, and neither the file nor
// its log takes a byte.
TEST_F(StoreOpeningTest, DamagedFileIsCheckedBeforeTheFirstWrite)
{
    const QString path = test::makeDamagedDatabase(dataPath(), m_clock, 6000);
    const QByteArray damaged = test::fileBytes(path);
    {
        DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
        ASSERT_EQ(QCoro::waitFor(openLocalStore(store, m_clock)), std::nullopt);
        const QList<UsageEvent> event{test::appEvent(u"late"_s, test::localTime(2026, 3, 10, 8, 0, 0), 60)};
        EXPECT_ANY_THROW(store.wait([&event](SqliteService& s) { s.usageEvents().insertEvents(event); }));
        EXPECT_EQ(QFileInfo(path + u"-wal"_s).size(), 0) << "a page was written to the damaged file's log";
    }
    EXPECT_TRUE(test::fileBytes(path) == damaged) << "the damaged file was written to";
}

TEST_F(StoreOpeningTest, AStartRemovesWhatAKilledCsvExportLeft)
{
    const QString exports = documentsPath() + u"/exports"_s;
    const QString empty = exports + u"/delmavrik_csv_2026-03-09T10-00-00.partial"_s;
    const QString halfWritten = exports + u"/delmavrik_csv_2026-03-09T11-00-00-1.partial"_s;
    const QString finished = exports + u"/delmavrik_csv_2026-03-09T12-00-00"_s;
    for (const QString& folder : {empty, halfWritten, finished})
        ASSERT_TRUE(QDir().mkpath(folder));
    writeAll(halfWritten + u"/usage_events.csv"_s, "id\n");
    writeAll(finished + u"/usage_events.csv"_s, "id\n");

    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    ASSERT_EQ(QCoro::waitFor(openLocalStore(store, m_clock)), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(empty));
    EXPECT_FALSE(QFileInfo::exists(halfWritten));
    EXPECT_TRUE(QFileInfo::exists(finished + u"/usage_events.csv"_s)) << "a finished export is the user's";
}

// Opening a file of this release writes nothing, so it opens on a full disk too (writes then meet the full disk).
TEST_F(StoreOpeningTest, HealthyDatabaseOpens)
{
    const QString path = makeDatabase(dataPath());
    test::FullDisk disk;
    disk.setFull(true);
    DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
    EXPECT_EQ(QCoro::waitFor(openLocalStore(store, m_clock)), std::nullopt);
    EXPECT_TRUE(store.wait([](SqliteService& service) { return service.isOpen(); }));
    EXPECT_EQ(store.databasePath(), path);
}

// A start after a process was killed while it started a new file from a damaged one: the start says that it
// finishes the new file while it does (on the interface's thread, before it is done), and then what came of it
// on the damaged-file bar, in the active language: the records kept and where the damaged file and the export
// are, or why the damaged file came back instead.
TEST_F(StoreOpeningTest, AStartThatFinishesABrokenOffNewFileSaysWhatItDoesAndWhatCameOfIt)
{
    test::makeDamagedDatabase(dataPath(), m_clock, 6000);
    const QString exports = homePath() + u"/exports"_s;
    QString killed;
    {
        DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
        QCoro::waitFor(store.checkFile());
        store.wait([&](SqliteService& s) {
            return startNewFileFromReadable(s, m_clock, exports, [&](NewFileStep step) {
                if (step == NewFileStep::FileSetAside && killed.isEmpty())
                    killed = test::copyOfFolder(dataPath(), homePath() + u"/killed"_s);
            });
        });
    }
    const QString killedWithoutExport = test::copyOfFolder(killed, homePath() + u"/killed-without-export"_s);
    const QString exported = QDir(exports).entryInfoList({u"*.json"_s}).value(0).filePath();
    const QString aside = QDir(killed).entryInfoList({u"timetracker.db.damaged-*"_s}).value(0).filePath();
    ASSERT_FALSE(exported.isEmpty());

    const auto relabel = [](QWidget& widget, Language language) {
        setActiveLanguage(language);
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&widget, &change);
    };

    Start finished = startIn(killed);
    EXPECT_EQ(finished.told, (QStringList{u"rebuilding"_s, u"done"_s}));
    EXPECT_FALSE(finished.splash->status()->isHidden());
    EXPECT_TRUE(finished.splash->status()->text().contains(u"finishing it now from the kept export"_s));
    EXPECT_FALSE(finished.store->isDamaged());
    EXPECT_FALSE(finished.bar->isHidden());
    const qint64 kept = finished.store->wait([](SqliteService& s) {
        qint64 rows = 0;
        for (const QString& table : transferableTables())
            rows += TableTransferStore(s).countRows(table, {});
        return rows;
    });
    EXPECT_GT(kept, 5000);
    for (const Language language : {Language::English, Language::Chinese}) {
        relabel(*finished.bar, language);
        const QString text = finished.bar->message()->text();
        EXPECT_TRUE(text.contains(QString::number(kept)) && text.contains(QDir::toNativeSeparators(aside))
                    && text.contains(QDir::toNativeSeparators(exported)))
            << text.toStdString();
        EXPECT_EQ(text.contains(u"已新建数据库文件"_s), language == Language::Chinese) << text.toStdString();
    }
    relabel(*finished.bar, Language::English);

    ASSERT_TRUE(QFile::remove(exported));
    Start putBack = startIn(killedWithoutExport);
    EXPECT_EQ(putBack.told, (QStringList{u"rebuilding"_s, u"done"_s}));
    EXPECT_TRUE(putBack.store->isDamaged());
    EXPECT_TRUE(QFile::exists(killedWithoutExport + u"/timetracker.db"_s));
    const QString text = putBack.bar->message()->text();
    EXPECT_TRUE(text.contains(u"The database file is damaged"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"could not be made from the kept export "_s + QDir::toNativeSeparators(exported)
                              + u", so the damaged file is back in place: File not found"_s))
        << text.toStdString();
    EXPECT_FALSE(putBack.bar->startNewButton()->isHidden()) << "a new file can be started again";
}

// A start after a process was killed at any step of a new file, or after the files were changed meanwhile, says
// on the bar where the damaged file and the export are (and what was kept aside, and the tables read only in
// part), whether the new file is finished, was found finished, or cannot be finished. A kill before the damaged
// file moved leaves nothing to tell: the export of that try goes, so that the next try leaves one export only.
TEST_F(StoreOpeningTest, AStartAfterABrokenOffNewFileSaysWhereTheDamagedFileAndTheExportAre)
{
    test::makeDamagedDatabase(dataPath(), m_clock, 20000);
    const QString exports = homePath() + u"/exports"_s;
    QString beforeMove;
    QString aside;
    QString inPlace;
    StoreRecovery done;
    {
        DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
        QCoro::waitFor(store.checkFile());
        const auto keep = [this](QString& copy, const char* name) {
            if (copy.isEmpty())
                copy = test::copyOfFolder(dataPath(), homePath() + u"/killed-"_s + QLatin1String(name));
        };
        const NewFileStepReached reached = [&](NewFileStep step) {
            if (step == NewFileStep::NoteWritten)
                keep(beforeMove, "before-move");
            else if (step == NewFileStep::FileSetAside)
                keep(aside, "aside");
            else if (step == NewFileStep::InPlace)
                keep(inPlace, "in-place");
        };
        done = store.wait([&](SqliteService& s) { return startNewFileFromReadable(s, m_clock, exports, reached); });
    }
    ASSERT_FALSE(done.readable.unreadableTables.isEmpty());
    const QString exported = done.readable.path;
    const QString asideName = QFileInfo(done.damagedPath).fileName();
    const QString partlyRead
        = u"These tables could be read only in part: "_s + done.readable.unreadableTables.join(u", "_s);
    const QString started = u"A new database file was started with "_s;
    const QString exportIn = u"What could be read is in "_s + exported;

    struct Case {
        const char* name;
        QString killed; // the folder as the kill left it
        std::function<void(const QString& folder)> meanwhile = {};
        std::function<QStringList(const QString& folder)> said = {}; // on the bar
        bool damaged = false;
    };
    const auto asideIn = [&asideName](const QString& folder) { return folder + u'/' + asideName; };
    const std::vector<Case> cases = {
        {"right after the new file took the store's place", inPlace, {}, [&](const QString& folder) {
             return QStringList{started, u"The damaged file is kept at "_s + asideIn(folder), exportIn, partlyRead};
         }},
        {"with the damaged file aside", aside, {}, [&](const QString& folder) {
             return QStringList{started, u"The damaged file is kept at "_s + asideIn(folder), exportIn, partlyRead};
         }},
        {"with another program's file at the store's path", aside, [](const QString& folder) {
             writeAll(folder + u"/timetracker.db"_s, "someone's notes");
         }, [&](const QString& folder) {
             return QStringList{started, u"What was found in the database's place meanwhile is kept at "_s
                                             + asideIn(folder) + u"-1"_s};
         }},
        {"with the damaged file gone from aside", aside, [&](const QString& folder) {
             for (const QString& name : QDir(folder).entryList({asideName + u'*'}))
                 ASSERT_TRUE(QFile::remove(folder + u'/' + name));
         }, [&](const QString& folder) {
             return QStringList{u"that cannot be finished"_s, u"The damaged file is no longer at "_s + asideIn(folder),
                                exportIn, u"An export can be imported in Settings."_s};
         }},
        {"with a note that cannot be read", aside, [](const QString& folder) {
             writeAll(folder + u"/timetracker.db.new-file"_s, QByteArray());
         }, [&](const QString& folder) {
             return QStringList{u"Its note of where the files went cannot be read."_s,
                                u"Files set aside are in "_s + folder + u", under names that begin with "
                                                                        u"\"timetracker.db.damaged-\"."_s,
                                u"What could be read is in an export in "_s + exports};
         }},
        // Last: the export goes with it, which the other starts are finished from.
        {"before the damaged file moved", beforeMove, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.killed.isEmpty());
        const QString folder = test::copyOfFolder(c.killed, homePath() + u"/start-"_s
                                                                + QString::fromLatin1(c.name).replace(u' ', u'-'));
        if (c.meanwhile)
            c.meanwhile(folder);
        Start start = startIn(folder, exports);
        EXPECT_EQ(start.store->isDamaged(), c.damaged);
        const QString text = start.bar->message()->text();
        EXPECT_FALSE(start.bar->isHidden()) << text.toStdString();
        for (const QString& said : c.said ? c.said(folder) : QStringList())
            EXPECT_TRUE(text.contains(said)) << said.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(QFile::exists(folder + u"/timetracker.db.new-file"_s));
        if (!c.damaged)
            continue;
        EXPECT_TRUE(text.startsWith(u"The database file is damaged"_s)) << text.toStdString();
        EXPECT_FALSE(QFile::exists(exported)) << "the export of a try nobody was told of is left";
        start.bar->startNewButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return start.bar->message()->text() != text; }, 120000));
        EXPECT_EQ(QDir(exports).entryList({u"*.json"_s}, QDir::Files).size(), 1) << "one export for one new file";
    }
}

// A try on a full disk: the export it wrote goes again, so that nothing was changed indeed, and the bar says to
// free some space.
TEST_F(StoreOpeningTest, ANewFileTriedOnAFullDiskChangesNothingAndSaysToFreeSpace)
{
    const QString path = test::makeDamagedDatabase(dataPath(), m_clock, 6000);
    const QByteArray damaged = test::fileBytes(path);
    const QString exports = homePath() + u"/exports"_s;
    Start start = startIn(dataPath(), exports);
    ASSERT_TRUE(start.store->isDamaged());
    {
        test::FullDisk disk;
        disk.setFull(true);
        const QString damagedText = start.bar->message()->text();
        start.bar->startNewButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return start.bar->message()->text() != damagedText; }, 60000));
    }
    const QString text = start.bar->message()->text();
    EXPECT_TRUE(text.contains(u"nothing was changed"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"The disk is full: free some space, then try again."_s)) << text.toStdString();
    EXPECT_TRUE(QDir(exports).entryList({u"*.json"_s}, QDir::Files).isEmpty()) << "its export is still there";
    EXPECT_TRUE(start.store->isDamaged());
    EXPECT_TRUE(test::fileBytes(path) == damaged);
}

// The disk fills while the new file fills, in the middle of a table: the try says to free some space, and so does the
// start after a process killed while the damaged file went back, or killed with the damaged file aside and started
// again on the full disk.
TEST_F(StoreOpeningTest, ADiskThatFillsWhileTheNewFileFillsSaysToFreeSpaceOnTheTryAndAfterAKill)
{
    test::makeDamagedDatabase(dataPath(), m_clock, 6000);
    const QString exports = homePath() + u"/exports"_s;
    const QString filling
        = ReplacementDatabase::pathFor(dataPath() + u"/timetracker.db.new-file-filling/timetracker.db"_s);
    const auto eventsIn = [](const QString& file) -> qint64 {
        if (!QFileInfo::exists(file))
            return 0;
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
        return db.execAndGet("SELECT COUNT(*) FROM usage_events").getInt64();
    };
    const QString freeSpace = u"The disk is full: free some space, then try again."_s;
    QString killedAside;
    QString exported; // kept as it was then: the try's put-back removes it
    QString killedGoingBack;
    std::optional<NewFileFailed> failure;
    {
        test::FullDisk disk;
        DatabaseWorker store(m_clock, m_bus, StoreOptions{dataPath()});
        QCoro::waitFor(store.checkFile());
        const NewFileStepReached reached = [&](NewFileStep step) {
            if (step == NewFileStep::FileSetAside && killedAside.isEmpty()) {
                killedAside = test::copyOfFolder(dataPath(), homePath() + u"/killed-aside"_s);
                exported = QDir(exports).entryInfoList({u"*.json"_s}).value(0).filePath();
                QFile::copy(exported, homePath() + u"/export-then.json"_s);
            }
            if (step == NewFileStep::Filling && eventsIn(filling) > 0)
                disk.setFull(true); // some of the events are copied, the rest meet the full disk
            if (step == NewFileStep::PutBackNoted && killedGoingBack.isEmpty())
                killedGoingBack = test::copyOfFolder(dataPath(), homePath() + u"/killed-going-back"_s);
        };
        try {
            store.wait([&](SqliteService& s) { return startNewFileFromReadable(s, m_clock, exports, reached); });
        } catch (const NewFileFailed& e) {
            failure.emplace(e);
        }
    }
    ASSERT_TRUE(failure.has_value());
    const QString tried = store_file_texts::newFileFailed(*failure, dataPath() + u"/timetracker.db"_s);
    EXPECT_TRUE(tried.contains(u"nothing was changed: Error importing usage_events: database or disk is full"_s))
        << tried.toStdString();
    EXPECT_TRUE(tried.contains(freeSpace)) << tried.toStdString();

    ASSERT_FALSE(killedGoingBack.isEmpty());
    Start goingBack = startIn(killedGoingBack, exports);
    EXPECT_TRUE(goingBack.store->isDamaged());
    const QString afterPutBack = goingBack.bar->message()->text();
    EXPECT_TRUE(afterPutBack.contains(u"so the damaged file is back in place: Error importing usage_events: "_s))
        << afterPutBack.toStdString();
    EXPECT_TRUE(afterPutBack.contains(freeSpace)) << afterPutBack.toStdString();

    ASSERT_FALSE(killedAside.isEmpty());
    ASSERT_TRUE(QFile::copy(homePath() + u"/export-then.json"_s, exported));
    test::FullDisk disk;
    disk.setFull(true);
    Start aside = startIn(killedAside, exports);
    EXPECT_TRUE(aside.store->isDamaged());
    const QString afterRebuild = aside.bar->message()->text();
    EXPECT_TRUE(afterRebuild.contains(u"so the damaged file is back in place: Import failed: database or disk is full"_s))
        << afterRebuild.toStdString();
    EXPECT_TRUE(afterRebuild.contains(freeSpace)) << afterRebuild.toStdString();
}

} // namespace
} // namespace orvane
