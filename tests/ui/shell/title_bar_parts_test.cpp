#include "ui/kit/plain_tooltip.h"
#include "ui/language_guard.h"
#include "support/fake_sync_status.h"
#include "support/store_test.h"
#include "ui/shell/notification_bell.h"
#include "ui/shell/sync_status_icon.h"
#include "ui/kit/profile_identity.h"
#include "ui/shell/user_menu_button.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

TEST(NotificationBellBadge, ShowsTheCountUpToNineThenNinePlus)
{
    const std::pair<qint64, const char*> cases[] = {{0, ""}, {1, "1"}, {9, "9"}, {10, "9+"}, {250, "9+"}, {-1, ""}};
    for (const auto& [count, badge] : cases)
        EXPECT_EQ(NotificationBell::badgeText(count), QString::fromUtf8(badge)) << count;
}

class NotificationBellStore : public test::StoreTest {
protected:
    void add(bool read)
    {
        AppNotification n;
        n.title = u"t"_s;
        n.isRead = read;
        n.createdAt = QDateTime::fromMSecsSinceEpoch(clock().nowMs());
        store().notifications().insertNotification(n);
    }
};

TEST_F(NotificationBellStore, ReadsTheUnreadCountAndKeepsItWhenAReadFails)
{
    add(false);
    add(false);
    add(true);
    NotificationBell bell(worker());
    waitForStoreJobs();
    EXPECT_EQ(bell.unreadCount(), 2);
    EXPECT_EQ(bell.toolTip(), plainTooltip(u"Notifications"_s));
    add(false);
    bell.reload();
    waitForStoreJobs();
    EXPECT_EQ(bell.unreadCount(), 3);

    db().exec("DROP TABLE notifications");
    bell.reload();
    waitForStoreJobs();
    EXPECT_EQ(bell.unreadCount(), 3);
}

TEST_F(NotificationBellStore, FollowsNotificationsWrittenThroughTheWorker)
{
    NotificationBell bell(worker());
    waitForStoreJobs();
    EXPECT_EQ(bell.unreadCount(), 0);
    AppNotification n;
    n.title = u"t"_s;
    n.createdAt = QDateTime::fromMSecsSinceEpoch(clock().nowMs());
    QSignalSpy published(&bus(), &ChangeBus::tableChanged);
    worker().wait([n](SqliteService& store) { store.notifications().insertNotification(n); });
    ASSERT_TRUE(published.count() > 0 || published.wait(2000));
    waitForStoreJobs();
    EXPECT_EQ(bell.unreadCount(), 1);
}

class SyncIndicator : public ::testing::Test {
protected:
    test::LanguageGuard language{Language::English};
    test::FakeSyncStatus status;
    SyncStatusIcon icon;
};

TEST_F(SyncIndicator, TurnsWhileASyncRunsAndShowsTheFailureAfterwards)
{
    icon.setSource(&status);
    EXPECT_EQ(icon.state(), SyncStatusIcon::State::Idle);
    EXPECT_TRUE(icon.isHidden());
    EXPECT_EQ(icon.sizeHint(), QSize(0, 0));

    status.setProgress(0.0);
    EXPECT_EQ(icon.state(), SyncStatusIcon::State::Syncing);
    EXPECT_TRUE(icon.isTurning());
    EXPECT_EQ(icon.toolTip(), plainTooltip(u"Syncing..."_s));
    status.setProgress(0.6); // a later value keeps the same turn going
    EXPECT_TRUE(icon.isTurning());
    status.setError(u"<b>Network</b> unreachable"_s); // an error arriving mid-sync: still syncing
    EXPECT_EQ(icon.state(), SyncStatusIcon::State::Syncing);

    status.setProgress(std::nullopt);
    EXPECT_EQ(icon.state(), SyncStatusIcon::State::Failed);
    EXPECT_FALSE(icon.isTurning());
    EXPECT_EQ(icon.angle(), 0);
    EXPECT_FALSE(icon.isHidden());
    EXPECT_EQ(icon.accessibleName(), u"<b>Network</b> unreachable"_s);
    EXPECT_EQ(icon.toolTip(), u"<p>&lt;b&gt;Network&lt;/b&gt; unreachable</p>"_s);

    // The next good sync clears the error and the icon goes away.
    status.setProgress(0.1);
    EXPECT_EQ(icon.state(), SyncStatusIcon::State::Syncing);
    status.setError(std::nullopt);
    status.setProgress(std::nullopt);
    EXPECT_EQ(icon.state(), SyncStatusIcon::State::Idle);
    EXPECT_TRUE(icon.isHidden());
}

TEST_F(SyncIndicator, PicksUpASyncAlreadyRunningAndForgetsAGoneSource)
{
    status.setProgress(0.3);
    icon.setSource(&status);
    EXPECT_TRUE(icon.isTurning());
    {
        test::FakeSyncStatus other;
        icon.setSource(&other);
        EXPECT_FALSE(icon.isTurning());
        status.setProgress(0.5); // the old source no longer reaches it
        EXPECT_EQ(icon.state(), SyncStatusIcon::State::Idle);
        other.setProgress(0.2);
        EXPECT_TRUE(icon.isTurning());
    }
    EXPECT_EQ(icon.state(), SyncStatusIcon::State::Idle);
    EXPECT_FALSE(icon.isTurning());
}

// A profile state set by hand.
class ProfileStub final : public UserMenuButton::ProfileState {
public:
    void set(std::optional<UserProfile> profile) { setValue(std::move(profile)); }
    void fail() { m_fail = true; invalidate(); }

protected:
    QCoro::Task<std::optional<UserProfile>> build() override
    {
        if (m_fail)
            throw std::runtime_error("offline");
        co_return std::nullopt;
    }

private:
    bool m_fail = false;
};

UserProfile profile(std::optional<QString> username, std::optional<QString> fullName)
{
    UserProfile p;
    p.id = u"u1"_s;
    p.username = std::move(username);
    p.fullName = std::move(fullName);
    return p;
}

TEST(UserMenuNames, LetterAndDisplayNameFallBackInOrder)
{
    test::LanguageGuard language(Language::Chinese);
    EXPECT_EQ(avatarLetter(profile(u"ann"_s, u"Ann Lee"_s)), u"A"_s);
    EXPECT_EQ(avatarLetter(profile(u"李雷"_s, std::nullopt)), u"李"_s);
    EXPECT_EQ(avatarLetter(profile(u"😀x"_s, std::nullopt)), u"😀"_s);
    EXPECT_EQ(avatarLetter(profile(u"  "_s, std::nullopt)), u"U"_s);
    EXPECT_EQ(avatarLetter(profile(std::nullopt, u"Ann"_s)), u"U"_s);
    EXPECT_EQ(profileDisplayName(profile(u"ann"_s, u"Ann Lee"_s)), u"Ann Lee"_s);
    EXPECT_EQ(profileDisplayName(profile(u"ann"_s, u""_s)), u"ann"_s);
    EXPECT_EQ(profileDisplayName(profile(std::nullopt, std::nullopt)), u"用户"_s);

    // The picture is fetched only from an https address.
    UserProfile withPicture = profile(u"ann"_s, std::nullopt);
    withPicture.avatarUrl = u"https://cdn.example.com/a.png"_s;
    EXPECT_EQ(avatarSource(withPicture), QUrl(u"https://cdn.example.com/a.png"_s));
    for (const QString& refused : {u"http://cdn.example.com/a.png"_s, u"file:///home/ann/a.png"_s, u""_s}) {
        withPicture.avatarUrl = refused;
        EXPECT_EQ(avatarSource(withPicture), std::nullopt) << refused.toStdString();
    }
}

TEST(UserMenuLook, FollowsTheProfileState)
{
    QWidget bar;
    auto* button = new UserMenuButton(&bar);
    bar.show();
    EXPECT_EQ(button->look(), UserMenuButton::Look::SignedOut);
    EXPECT_FALSE(button->isVisible());

    ProfileStub state; // a new provider is loading until its first value
    button->setProfileState(&state);
    EXPECT_EQ(button->look(), UserMenuButton::Look::Loading);
    state.set(profile(u"ann"_s, u"<i>Ann</i> & Co"_s));
    EXPECT_EQ(button->look(), UserMenuButton::Look::Avatar);
    EXPECT_TRUE(button->isVisible());
    QMenu* menu = button->openMenu();
    ASSERT_NE(menu, nullptr);
    auto* name = menu->findChild<QLabel*>(u"userMenuName"_s);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), u"<i>Ann</i> & Co"_s);
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_FALSE(menu->actions().first()->isEnabled());
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A screen reader names the avatar and opens the same menu through its Press action.
    QAccessibleInterface* avatar = QAccessible::queryAccessibleInterface(button);
    EXPECT_EQ(avatar->role(), QAccessible::Button);
    EXPECT_FALSE(avatar->text(QAccessible::Name).isEmpty());
    ASSERT_NE(avatar->actionInterface(), nullptr);
    avatar->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QMenu* pressed = button->findChild<QMenu*>();
    ASSERT_NE(pressed, nullptr);
    EXPECT_TRUE(pressed->isVisible());
    pressed->close();

    state.set(std::nullopt); // signed out
    EXPECT_EQ(button->look(), UserMenuButton::Look::SignedOut);
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(button->openMenu(), nullptr);
    state.fail();
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->look() == UserMenuButton::Look::Error; }, 30000));
}

// A screen reader hears the avatar by the name that the menu shows, and hears the new one after a change of the
// profile's name, as the letter drawn changes.
TEST(UserMenuLook, AccessibleNameFollowsTheProfilesName)
{
    test::LanguageGuard language(Language::English);
    QWidget bar;
    auto* button = new UserMenuButton(&bar);
    bar.show();
    ProfileStub state;
    button->setProfileState(&state);
    state.set(profile(u"ann"_s, u"Ann Lee"_s));
    QAccessibleInterface* avatar = QAccessible::queryAccessibleInterface(button);
    EXPECT_EQ(avatar->text(QAccessible::Name), u"Ann Lee"_s);
    state.set(profile(u"bo"_s, std::nullopt));
    EXPECT_EQ(avatar->text(QAccessible::Name), u"bo"_s);
}

} // namespace
} // namespace orvane
