#include "store/sqlite_service.h"
#include "store/store_internals.h"
#include "support/store_test.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::localTime;

class NotificationStore : public test::StoreTest {
protected:
    AppNotification notification(const QString& type, int minute)
    {
        AppNotification n;
        n.type = type;
        n.title = u"title %1"_s.arg(minute);
        n.body = u"body"_s;
        n.createdAt = localTime(2026, 3, 10, 8, minute);
        return n;
    }
};

TEST_F(NotificationStore, ListsTheNewestFiftyAndFiltersByType)
{
    for (int i = 0; i < 60; ++i)
        store().notifications().insertNotification(notification(i % 3 == 0 ? "goal" : "daily_summary", i));
    const auto all = store().notifications().getAllNotifications();
    ASSERT_EQ(all.size(), 50);
    EXPECT_EQ(all.front().title, "title 59");
    EXPECT_EQ(all.back().title, "title 10");

    const auto goals = store().notifications().getAllNotifications(u"goal"_s);
    EXPECT_EQ(goals.size(), 20);
    for (const auto& n : goals)
        EXPECT_EQ(n.type, "goal");
}

TEST_F(NotificationStore, InsertGivesIdsAndReplacesByIdReadStateAndDelete)
{
    const AppNotification stored = store().notifications().insertNotification(notification("custom", 1));
    ASSERT_TRUE(stored.id);
    EXPECT_FALSE(stored.id->isEmpty());

    AppNotification replacement = notification("custom", 2);
    replacement.id = stored.id;
    store().notifications().insertNotification(replacement);
    store().notifications().insertNotification(notification("custom", 3));
    ASSERT_EQ(store().notifications().getAllNotifications().size(), 2);
    EXPECT_EQ(store().notifications().getUnreadCount(), 2);

    store().notifications().markAsRead(*stored.id);
    EXPECT_EQ(store().notifications().getUnreadCount(), 1);
    store().notifications().markAllAsRead();
    EXPECT_EQ(store().notifications().getUnreadCount(), 0);
    EXPECT_TRUE(store().notifications().getAllNotifications().front().isRead);

    store().notifications().deleteNotification(*stored.id);
    EXPECT_EQ(store().notifications().getAllNotifications().size(), 1);
}

TEST_F(NotificationStore, PreferencesAreSavedEvenWhenTheRowIsMissing)
{
    NotificationPreference prefs = store().notifications().getPreferences();
    ASSERT_TRUE(prefs.id); // the row made with the table
    prefs.id.reset();
    prefs.dndEnabled = true;
    prefs.dailySummaryTime = u"20:30"_s;
    store().notifications().updatePreferences(prefs); // no id: the one existing row
    EXPECT_TRUE(store().notifications().getPreferences().dndEnabled);
    EXPECT_EQ(count("notification_preferences"), 1);

    db().exec("DELETE FROM notification_preferences");
    EXPECT_FALSE(store().notifications().getPreferences().id); // built-in defaults
    EXPECT_FALSE(store().notifications().getPreferences().dndEnabled);
    prefs.goalNotifyEnabled = false;
    store().notifications().updatePreferences(prefs);
    const NotificationPreference saved = store().notifications().getPreferences();
    EXPECT_EQ(count("notification_preferences"), 1);
    EXPECT_TRUE(saved.dndEnabled);
    EXPECT_FALSE(saved.goalNotifyEnabled);
    EXPECT_EQ(saved.dailySummaryTime, "20:30");
}

} // namespace
} // namespace orvane
