#include "ui/keyboard_probe.h"
#include "ui/language_guard.h"
#include "support/store_test.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/notifications/notification_row.h"
#include "ui/pages/notifications/notifications_model.h"
#include "ui/pages/notifications/notifications_page.h"
#include "ui/style/app_theme.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <utility>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct AgoCase {
    const char* name;
    qint64 secondsAgo;
    const char* english;
    const char* chinese;
};

class TimeAgo : public ::testing::TestWithParam<AgoCase> {};

TEST_P(TimeAgo, CutsTowardsZeroInWholeUnits)
{
    const AgoCase& c = GetParam();
    const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
    const QDateTime created = now.addSecs(-c.secondsAgo);
    {
        test::LanguageGuard language(Language::English);
        EXPECT_EQ(NotificationsPage::formatTimeAgo(created, now), QString::fromUtf8(c.english));
    }
    test::LanguageGuard language(Language::Chinese);
    EXPECT_EQ(NotificationsPage::formatTimeAgo(created, now), QString::fromUtf8(c.chinese));
}

INSTANTIATE_TEST_SUITE_P(Times, TimeAgo, ::testing::Values(
    AgoCase{"fiftyNineSeconds", 59, "Just now", "刚刚"},
    AgoCase{"oneMinute", 60, "1m ago", "1分钟前"},
    AgoCase{"justUnderAnHour", 59 * 60 + 59, "59m ago", "59分钟前"},
    AgoCase{"oneHour", 3600, "1h ago", "1小时前"},
    AgoCase{"justUnderADay", 23 * 3600 + 59 * 60, "23h ago", "23小时前"},
    AgoCase{"oneDay", 24 * 3600, "1d ago", "1天前"},
    AgoCase{"fortySevenHours", 47 * 3600, "1d ago", "1天前"},
    AgoCase{"inTheFuture", -3600, "Just now", "刚刚"}),
    [](const auto& info) { return std::string(info.param.name); });

class NotificationsPageTest : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        window.resize(600, 800);
    }

    QString add(const QString& type, bool read, qint64 minutesAgo, const QString& title = u"Title"_s)
    {
        AppNotification n;
        n.type = type;
        n.title = title;
        n.body = u"Body"_s;
        n.isRead = read;
        n.createdAt = QDateTime::fromMSecsSinceEpoch(clock().nowMs() - minutesAgo * 60'000);
        return *store().notifications().insertNotification(n).id;
    }

    NotificationsPage* open()
    {
        auto* page = new NotificationsPage({worker(), clock()}, &window);
        page->resize(window.size());
        window.show();
        page->show();
        waitForStoreJobs(); // the first load
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // the rows get their places
        return page;
    }

    // Drags a row horizontally by dx pixels from its centre, and waits for the deletion it may start.
    void swipe(NotificationRow* row, int dx)
    {
        const QPoint from = row->rect().center();
        const QPoint to = from + QPoint(dx, 0);
        QTest::mousePress(row, Qt::LeftButton, {}, from);
        for (const QPoint& at : {from + QPoint(dx / 2, 0), to}) {
            QMouseEvent move(QEvent::MouseMove, at, row->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(row, &move);
        }
        QTest::mouseRelease(row, Qt::LeftButton, {}, to);
        waitForStoreJobs();
    }

    qint64 unread() { return store().notifications().getUnreadCount(); }

    test::LanguageGuard language{Language::English};
    QWidget window;
};

TEST_F(NotificationsPageTest, ListsTheFiftyNewestNewestFirst)
{
    for (int i = 0; i < 55; ++i)
        add(u"daily_summary"_s, false, i, u"n%1"_s.arg(i));
    NotificationsPage* page = open();
    EXPECT_EQ(page->view(), NotificationsPage::View::List);
    ASSERT_EQ(page->notifications().size(), 50);
    EXPECT_EQ(page->notifications().first().title, u"n0"_s);
    EXPECT_EQ(page->notifications().last().title, u"n49"_s);
    EXPECT_TRUE(page->markAllVisible());
}

TEST_F(NotificationsPageTest, EmptyStoreShowsTheEmptyViewWithoutMarkAll)
{
    NotificationsPage* page = open();
    EXPECT_EQ(page->view(), NotificationsPage::View::Empty);
    EXPECT_FALSE(page->markAllVisible());
}

// The keys stop on the header's buttons and on the list, which they scroll (its rows take none): each stop is named
// for what it shows, in the language shown, and draws its focus.
TEST_F(NotificationsPageTest, EveryStopOfTheKeysIsNamedInTheLanguageShownAndDrawsItsFocus)
{
    add(u"custom"_s, false, 5, u"Limits & breaks"_s);
    add(u"goal_achieved"_s, true, 50);
    NotificationsPage* page = open();
    EXPECT_EQ(test::namesOf(test::namedTabStops(*page, 20)),
              (QStringList{u"Back"_s, u"Mark All Read"_s, u"Filter"_s, u"Notifications"_s}));
    test::switchLanguage(window, Language::Chinese);
    EXPECT_EQ(test::namesOf(test::namedTabStops(*page, 20)),
              (QStringList{u"返回"_s, u"全部已读"_s, u"筛选"_s, u"通知"_s}));
    test::expectEveryTabStopDrawsItsFocus(*page, 20);
}

TEST_F(NotificationsPageTest, TheEmptyBellTakesTheColourOfEachThemeAppliedAfterwards)
{
    AppTheme::apply(*qApp, false);
    NotificationsPage* page = open();
    ASSERT_EQ(page->view(), NotificationsPage::View::Empty);
    const auto bellLightness = [page] {
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            if (label->pixmap().isNull() || !label->isVisibleTo(page))
                continue;
            const QImage image = label->pixmap().toImage();
            int darkest = 255, lightest = 0; // over the drawn strokes only
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (pixel.alpha() < 60)
                        continue;
                    darkest = std::min(darkest, pixel.lightness());
                    lightest = std::max(lightest, pixel.lightness());
                }
            }
            return (darkest + lightest) / 2;
        }
        return -1;
    };
    EXPECT_LT(bellLightness(), 100) << "a dark bell on the light theme";
    AppTheme::apply(*qApp, true);
    QApplication::processEvents();
    EXPECT_GT(bellLightness(), 150) << "a light bell on the dark theme";
    AppTheme::apply(*qApp, false);
}

TEST_F(NotificationsPageTest, FilterMenuNarrowsToATypeAndAllShowsEveryType)
{
    add(u"daily_summary"_s, false, 1);
    add(u"goal_achieved"_s, false, 2);
    add(u"custom"_s, false, 3);
    NotificationsPage* page = open();
    QMenu* menu = page->openFilterMenu();
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_EQ(menu->actions()[2]->text(), u"Goal Achieved"_s);
    menu->actions()[2]->trigger();
    waitForStoreJobs();
    ASSERT_EQ(page->notifications().size(), 1);
    EXPECT_EQ(page->notifications().first().type, u"goal_achieved"_s);
    menu->close();

    page->openFilterMenu()->actions()[0]->trigger();
    waitForStoreJobs();
    EXPECT_EQ(page->notifications().size(), 3);
    EXPECT_EQ(page->typeFilter(), std::nullopt);
}

TEST_F(NotificationsPageTest, MarkAllReadAlsoMarksOtherTypesAndThenHides)
{
    add(u"daily_summary"_s, false, 1);
    add(u"focus_reminder"_s, false, 2);
    NotificationsPage* page = open();
    QAbstractItemModelTester tester(&page->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    page->setTypeFilter(u"daily_summary"_s);
    waitForStoreJobs();
    ASSERT_TRUE(page->markAllVisible());
    QTest::mouseClick(page->findChild<QToolButton*>(u"markAllRead"_s), Qt::LeftButton);
    waitForStoreJobs();
    EXPECT_EQ(unread(), 0);
    EXPECT_TRUE(page->notifications().first().isRead);
    EXPECT_FALSE(page->markAllVisible());
}

TEST_F(NotificationsPageTest, TapMarksAnUnreadOneAndSendsNothingForARead)
{
    const QString fresh = add(u"goal_achieved"_s, false, 1);
    const QString old = add(u"goal_achieved"_s, true, 2);
    db().exec("CREATE TABLE writes (x)");
    db().exec("CREATE TRIGGER count_writes AFTER UPDATE ON notifications BEGIN INSERT INTO writes VALUES (1); END");
    NotificationsPage* page = open();

    QTest::mouseClick(page->rowFor(old), Qt::LeftButton);
    waitForStoreJobs();
    EXPECT_EQ(count(u"writes"_s), 0);

    QTest::mouseClick(page->rowFor(fresh), Qt::LeftButton);
    waitForStoreJobs();
    EXPECT_EQ(count(u"writes"_s), 1);
    EXPECT_EQ(unread(), 0);
    EXPECT_TRUE(page->rowFor(fresh)->notification().isRead);
    EXPECT_FALSE(page->markAllVisible());
}

TEST_F(NotificationsPageTest, SwipeTowardsTheStartDeletesTheOtherWayDoesNothing)
{
    const QString first = add(u"daily_summary"_s, false, 1);
    const QString second = add(u"daily_summary"_s, false, 2);
    NotificationsPage* page = open();
    QAbstractItemModelTester tester(&page->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    NotificationRow* row = page->rowFor(first);
    ASSERT_NE(row, nullptr);

    swipe(row, row->width() * 0.6); // towards the end edge
    EXPECT_EQ(row->swipeOffset(), 0);
    swipe(row, -row->width() / 5); // not far enough: snaps back
    EXPECT_EQ(row->swipeOffset(), 0);
    EXPECT_EQ(count(u"notifications"_s), 2);

    swipe(row, -row->width() * 0.6);
    EXPECT_EQ(count(u"notifications"_s), 1);
    ASSERT_EQ(page->notifications().size(), 1);
    EXPECT_EQ(page->notifications().first().id, second);
    EXPECT_EQ(page->rowFor(first), nullptr);

    swipe(page->rowFor(second), -page->rowFor(second)->width() * 0.6);
    EXPECT_EQ(page->view(), NotificationsPage::View::Empty);
}

TEST_F(NotificationsPageTest, FailedDeletePutsTheRowBackAndSaysWhy)
{
    const QString id = add(u"daily_summary"_s, false, 1);
    db().exec("CREATE TRIGGER refuse BEFORE DELETE ON notifications BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    NotificationsPage* page = open();
    NotificationRow* row = page->rowFor(id);
    swipe(row, -row->width() * 0.6);

    EXPECT_EQ(count(u"notifications"_s), 1);
    ASSERT_EQ(page->rowFor(id), row);
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(row->swipeOffset(), 0);
    EXPECT_EQ(page->notifications().size(), 1);
    const SnackMessage* message = SnackBar::of(page).current();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->kind, SnackMessage::Kind::Error);
    EXPECT_TRUE(message->text.startsWith(u"Could not delete the notification: "_s));
    EXPECT_TRUE(message->text.contains(u"disk is full"_s));
}

// Marking read while another program holds the store's file locked (sqlite3's BEGIN EXCLUSIVE) says why nothing
// changed; the notifications stay unread.
TEST_F(NotificationsPageTest, MarkingReadOnALockedFileSaysWhy)
{
    reopen(StoreOptions{.busyTimeoutMs = 20});
    worker().wait([](SqliteService& store) { store.open(); });
    const QString id = add(u"daily_summary"_s, false, 1);
    NotificationsPage* page = open();
    SQLite::Database otherProgram(worker().databasePath().toStdString(), SQLite::OPEN_READWRITE);
    otherProgram.exec("BEGIN EXCLUSIVE");

    const std::vector<std::pair<const char*, std::function<void()>>> marks{
        {"one tapped", [&] { QTest::mouseClick(page->rowFor(id), Qt::LeftButton); }},
        {"all", [&] { QTest::mouseClick(page->findChild<QToolButton*>(u"markAllRead"_s), Qt::LeftButton); }},
    };
    for (const auto& [name, mark] : marks) {
        SCOPED_TRACE(name);
        mark();
        waitForStoreJobs();
        QCoreApplication::processEvents();
        const SnackMessage* message = SnackBar::of(page).current();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->kind, SnackMessage::Kind::Error);
        EXPECT_TRUE(message->text.startsWith(u"Could not mark as read: "_s)) << message->text.toStdString();
        EXPECT_TRUE(message->text.contains(u"database is locked"_s)) << message->text.toStdString();
        SnackBar::of(page).dismiss();
        EXPECT_FALSE(page->rowFor(id)->notification().isRead);
    }
    otherProgram.exec("COMMIT");
    EXPECT_EQ(unread(), 1);
}

TEST_F(NotificationsPageTest, FailedLoadShowsAnErrorAndRetryLoadsAgain)
{
    add(u"daily_summary"_s, false, 1);
    db().exec("ALTER TABLE notifications RENAME TO notifications_away");
    NotificationsPage* page = open();
    EXPECT_EQ(page->view(), NotificationsPage::View::Error);
    EXPECT_FALSE(page->markAllVisible());

    db().exec("ALTER TABLE notifications_away RENAME TO notifications");
    auto* retry = page->findChild<QPushButton*>(u"notificationsRetry"_s);
    ASSERT_TRUE(retry && retry->isVisible());
    QTest::mouseClick(retry, Qt::LeftButton);
    waitForStoreJobs();
    EXPECT_EQ(page->view(), NotificationsPage::View::List);
    EXPECT_EQ(page->notifications().size(), 1);
}

} // namespace
} // namespace orvane
