#include "app/store_opening.h"
#include "analysis/transfer/store_recovery.h"
#include "core/change_bus.h"
#include "store/database_worker.h"
#include "store/sqlite_service.h"
#include "store/table_transfer_store.h"
#include "support/damaged_database.h"
#include "support/fake_clock.h"
#include "support/full_disk.h"
#include "support/store_test.h"
#include "ui/notices/damaged_store_bar.h"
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
    explicit AsUnprivilegedUser(const QString& home)
    {
        if (::geteuid() != 0)
            return;
        chownTree(home);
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

QStringList logLines(const QString& needle)
{
    struct Reader : test::StoreTest {
        using StoreTest::logLines;
    };
    return Reader::logLines(needle);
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

    test::FakeClock m_clock{test::localTime(2026, 3, 10, 9, 0, 0)};
    ChangeBus m_bus{m_clock};
};

TEST_F(StoreOpeningTest, UnopenableDatabaseIsExplainedAndLeftAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> damage; // leaves the file at folder/timetracker.db
        QString reason;
        bool unprivileged = false;
        std::function<void(test::FullDisk&)> disk = {}; // how SQLite's files fail while the store opens
        QString detail = {};                            // what the details say of it
    };
    const auto fullDisk = [](test::FullDisk& disk) { disk.setFull(true); };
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
         }, u"The disk is full. Free some space"_s, false, fullDisk, u"database or disk is full"_s},
        {"full disk that has no room for the shared-memory file", [&](const QString& folder) { makeDatabase(folder); },
         u"The disk is full. Free some space"_s, false, [](test::FullDisk& disk) {
             disk.setFull(true);
             disk.setSharedMemoryError(ENOSPC);
         }, u"disk I/O error (No space left on device)"_s},
        {"shared-memory file that cannot grow for another reason", [&](const QString& folder) { makeDatabase(folder); },
         u"It could not be opened."_s, false, [](test::FullDisk& disk) { disk.setSharedMemoryError(EIO); },
         u"disk I/O error (Input/output error)"_s},
        {"read-only file system", [&](const QString& folder) { makeDatabase(folder); },
         u"The disk or partition that holds it is mounted read-only."_s, false,
         [](test::FullDisk& disk) { disk.setReadOnly(true); }},
        {"folder in the file's place", [&](const QString& folder) { QDir(folder).mkdir(dbName); },
         u"A folder, not a file, is at this path."_s},
        {"read-only file", [&](const QString& folder) {
             writeAll(folder + u'/' + dbName, QByteArray()); // an empty file: the store would write its schema
             ::chmod(QFile::encodeName(folder + u'/' + dbName).constData(), 0444);
         }, u"The file is read-only."_s, true},
        {"folder that cannot be written", [&](const QString& folder) {
             ::chmod(QFile::encodeName(folder).constData(), 0555);
         }, u"Its folder cannot be written."_s, true},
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
            AsUnprivilegedUser user(homePath());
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
        EXPECT_EQ(failure->text.contains(u"The file is read-only."_s), c.reason.contains(u"The file is read-only."_s))
            << text;
        EXPECT_EQ(failure->text.contains(u"damaged"_s), c.reason.contains(u"damaged"_s))
            << "only a damaged file is called damaged: " << text;
        EXPECT_EQ(QFile::exists(path), existed);
        EXPECT_EQ(readAll(path), before) << "the file was changed";
        EXPECT_EQ(logLines(u"SQLite database initialized"_s).size(), initializedBefore);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
    EXPECT_EQ(logLines(u"SQLite database could not be opened"_s).size(), cases.size());
}

TEST_F(StoreOpeningTest, MessageFollowsTheActiveLanguage)
{
    setActiveLanguage(Language::Chinese);
    const QString text = describeStoreFailure(homePath() + u"/nowhere/timetracker.db"_s, u"unable to open"_s,
                                              StoreFault::Other);
    EXPECT_TRUE(text.contains(u"无法打开它的数据库"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"unable to open"_s));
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

    struct Start {
        std::unique_ptr<DatabaseWorker> store;
        std::unique_ptr<SplashView> splash = std::make_unique<SplashView>();
        std::unique_ptr<DamagedStoreBar> bar;
        QStringList told;
    };
    const auto startIn = [this](const QString& folder) {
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
                                }};
        EXPECT_EQ(QCoro::waitFor(openLocalStore(*start.store, m_clock, steps)), std::nullopt);
        start.bar = std::make_unique<DamagedStoreBar>(*start.store, m_clock);
        if (left)
            start.bar->showLeftNewFile(*left);
        EXPECT_TRUE(QTest::qWaitFor([&start] { return start.store->pendingJobs() == 0; }));
        QCoreApplication::processEvents();
        return start;
    };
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
    EXPECT_TRUE(text.contains(u"could not be made from the kept export, so the damaged file is back in place: "_s))
        << text.toStdString();
    EXPECT_FALSE(putBack.bar->startNewButton()->isHidden()) << "a new file can be started again";
}

} // namespace
} // namespace orvane
