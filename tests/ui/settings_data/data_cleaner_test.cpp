#include "data_cleaner_fixture.h"

#include "support/event_waits.h"
#include "ui/keyboard_probe.h"

#include <QLabel>
#include <QToolButton>

namespace orvane::test {
namespace {

TEST_F(DataCleanerTest, DayButtonsAndPickerMoveBetweenDaysButNeverIntoTheFuture)
{
    open();
    EXPECT_EQ(dayLabel(), u"Today"_s);
    EXPECT_FALSE(child(u"nextDay"_s)->isEnabled());
    editor->changeDate(1);
    EXPECT_EQ(editor->state().date.date(), QDate(2026, 3, 10));

    child(u"previousDay"_s)->click();
    EXPECT_EQ(dayLabel(), u"2026-03-09"_s);
    EXPECT_TRUE(child(u"nextDay"_s)->isEnabled());
    child(u"nextDay"_s)->click();
    EXPECT_EQ(dayLabel(), u"Today"_s);

    picker.dates.push_back(QDate(2020, 1, 1));
    child(u"dayLabel"_s)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dayLabel() == u"2020-01-01"_s; }, 30000));
    EXPECT_EQ(picker.bounds.value(0), qMakePair(QDate(2020, 1, 1), QDate(2026, 3, 10)));
    EXPECT_EQ(editor->state().date, QDate(2020, 1, 1).startOfDay());
    child(u"previousDay"_s)->click(); // only the picker is bounded
    EXPECT_EQ(dayLabel(), u"2019-12-31"_s);
    child(u"nextDay"_s)->click();
    child(u"nextDay"_s)->click();
    EXPECT_EQ(editor->state().date, QDate(2020, 1, 2).startOfDay());

    const SpawnedSince picking;
    child(u"dayLabel"_s)->click(); // cancelled
    ASSERT_TRUE(picking.ended());
    EXPECT_EQ(dayLabel(), u"2020-01-02"_s);
}

TEST_F(DataCleanerTest, ShowsTheDayNewestFirstAsTableOrCardsWithIdleRecordsLocked)
{
    UsageEvent idle = appEvent(u"idle"_s, localTime(2026, 3, 10, 8, 30), 600);
    idle.category = u"idle"_s;
    store().usageEvents().insertEvents({appEvent(u"code"_s, localTime(2026, 3, 10, 8, 0), 600), idle,
                               appEvent(u"firefox"_s, localTime(2026, 3, 9, 8, 0), 600)});
    open();

    ASSERT_EQ(editor->state().rawLogs.size(), 2);
    EXPECT_EQ(editor->state().rawLogs.first().category, u"idle"_s);
    EXPECT_TRUE(editor->showsTable());
    const QString idleId = editor->state().rawLogs.first().id.value_or(QString());
    const QString codeId = editor->state().rawLogs.last().id.value_or(QString());
    ASSERT_EQ(editor->model().rowCount(), 2);
    EXPECT_EQ(shown(idleId, UsageEventsModel::Title), u"Away from keyboard"_s);
    EXPECT_EQ(shown(idleId, UsageEventsModel::Category), u"idle"_s);
    EXPECT_EQ(shown(idleId, UsageEventsModel::Action), u"Idle records cannot change category"_s);
    EXPECT_EQ(shown(codeId, UsageEventsModel::Time), u"08:00:00-08:10:00"_s);
    EXPECT_TRUE(pencil(idleId).isEmpty());
    EXPECT_FALSE(pencil(codeId).isEmpty());
    EXPECT_TRUE(child<QWidget>(u"recordTable"_s)->isVisible()); // the column titles

    QTest::mouseClick(editor->recordView()->viewport(), Qt::LeftButton, {},
                      editor->recordView()->visualRect(editor->model().index(0, 0)).center());
    EXPECT_FALSE(editor->findChild<Overlay*>()); // an idle row opens nothing, not even by Enter
    QTest::keyClick(editor->recordView(), Qt::Key_Return);
    EXPECT_FALSE(editor->findChild<Overlay*>());

    window.resize(500, 700);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->showsTable(); }, 30000));
    EXPECT_FALSE(child<QWidget>(u"recordTable"_s)->isVisible());
    const QModelIndex code = editor->model().index(1, 0);
    const int closed = editor->recordView()->visualRect(code).height();
    const QRect titleLine = editor->delegate().expanderRect(editor->recordView()->visualRect(code),
                                                            editor->model().rowAt(1));
    QTest::mouseClick(editor->recordView()->viewport(), Qt::LeftButton, {}, titleLine.center());
    EXPECT_TRUE(editor->delegate().isExpanded(codeId));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->recordView()->visualRect(code).height() > closed; }, 30000));

    EXPECT_FALSE(child(u"nextDay"_s)->isEnabled());
    child(u"previousDay"_s)->click();
    waitForLoad();
    EXPECT_EQ(editor->state().rawLogs.size(), 1);
    child(u"previousDay"_s)->click();
    waitForLoad();
    EXPECT_TRUE(editor->state().rawLogs.isEmpty());
    bool empty = false;
    for (QLabel* label : editor->findChildren<QLabel*>())
        empty |= label->isVisible() && label->text() == u"No data available"_s;
    EXPECT_TRUE(empty);
}

// The keys stop on the day's buttons and on the list of records, which they move through: each stop is named for
// what it shows, in the language shown, and draws its focus.
TEST_F(DataCleanerTest, EveryStopOfTheKeysIsNamedInTheLanguageShownAndDrawsItsFocus)
{
    store().usageEvents().insertEvents({appEvent(u"code"_s, localTime(2026, 3, 10, 8, 0), 600)});
    open();
    ASSERT_EQ(editor->model().rowCount(), 1);
    EXPECT_EQ(test::stopNamesIn(*editor),
              (QStringList{u"Previous day"_s, u"Today"_s, u"Next day"_s, u"Refresh Log"_s, u"Usage Records"_s}));
    test::switchLanguage(window, Language::Chinese);
    EXPECT_EQ(test::stopNamesIn(*editor),
              (QStringList{u"前一天"_s, u"今天"_s, u"后一天"_s, u"刷新日志"_s, u"使用记录"_s}));
    test::expectEveryTabStopDrawsItsFocus(*editor, 10);
}

TEST_F(DataCleanerTest, ChangingOneRecordLeavesTheOthersOfItsApplication)
{
    store().usageEvents().insertEvents({appEvent(u"code"_s, localTime(2026, 3, 10, 8, 0), 600),
                               appEvent(u"code"_s, localTime(2026, 3, 10, 8, 20), 600)});
    open();
    const QString first = idOf(u"code"_s, localTime(2026, 3, 10, 8, 0));
    const QString second = idOf(u"code"_s, localTime(2026, 3, 10, 8, 20));

    edit(first, u"learning"_s, false);

    EXPECT_EQ(typeOf(first), u"learning"_s);
    EXPECT_EQ(typeOf(second), u"default"_s);
    EXPECT_EQ(count(u"app_usage_types"_s, u"key = 'code' AND is_deleted = 0"_s), 0);
    EXPECT_EQ(shown(first, UsageEventsModel::Category), u"learning"_s);
    const QStringList lines = logLines(u"Manual Category Update"_s);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(u"] [DataCleaner] Manual Category Update | "_s));
    EXPECT_TRUE(lines.first().contains(u"\"batch\":false"_s));
    EXPECT_TRUE(lines.first().contains(u"\"new_type\":\"learning\""_s));
}

TEST_F(DataCleanerTest, ChangingAllRecordsOfAnApplicationRetypesEveryDayAndLaterRecords)
{
    store().usageEvents().insertEvents({appEvent(u"code"_s, localTime(2026, 3, 10, 8, 0), 600),
                               appEvent(u"code"_s, localTime(2026, 3, 2, 8, 0), 600),
                               appEvent(u"firefox"_s, localTime(2026, 3, 10, 9, 0), 600)});
    open();
    const QString today = idOf(u"code"_s, localTime(2026, 3, 10, 8, 0));

    edit(today, u"work"_s, true);

    EXPECT_EQ(typeOf(today), u"work"_s);
    EXPECT_EQ(typeOf(idOf(u"code"_s, localTime(2026, 3, 2, 8, 0))), u"work"_s);
    EXPECT_EQ(typeOf(idOf(u"firefox"_s, localTime(2026, 3, 10, 9, 0))), u"default"_s);
    store().usageEvents().insertEvents({appEvent(u"code"_s, localTime(2026, 3, 10, 10, 0), 600)});
    EXPECT_EQ(typeOf(idOf(u"code"_s, localTime(2026, 3, 10, 10, 0))), u"work"_s);
    EXPECT_EQ(logLines(u"\"batch\":true"_s).size(), 1);
}

TEST_F(DataCleanerTest, RecordOfARemovedTypeOpensOnTheFirstTypeAndCancelChangesNothing)
{
    store().usageEvents().insertEvents({appEvent(u"code"_s, localTime(2026, 3, 10, 8, 0), 600)});
    const QString id = idOf(u"code"_s, localTime(2026, 3, 10, 8, 0));
    execute(u"UPDATE usage_events SET type = 'gone' WHERE id = ?"_s, {id});
    open();
    editor->recordView()->setCurrentIndex(editor->model().index(0, 0));
    const SpawnedSince editing;
    QTest::keyClick(editor->recordView(), Qt::Key_Return); // the keyboard's way to the pencil
    QAbstractButton* cancel = overlayButton(u"cancel"_s);
    ASSERT_NE(cancel, nullptr);
    auto* form = qobject_cast<CategoryEditForm*>(cancel->parentWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->categoryField()->currentIndex(), 0);
    EXPECT_EQ(form->categoryField()->currentText(), editor->state().categories.value(0));
    EXPECT_TRUE(form->batchOption()->isChecked());
    cancel->click();
    ASSERT_TRUE(editing.ended()); // an edit that went on ends once its write has run
    EXPECT_EQ(typeOf(id), u"gone"_s);
}

TEST_F(DataCleanerTest, AnEditWritesOnlyTheTypeAndSyncStateOfItsOwnEvent)
{
    store().usageEvents().insertEvents({appEvent(u"code"_s, localTime(2026, 3, 10, 8, 0), 600),
                               appEvent(u"code"_s, localTime(2026, 3, 10, 8, 20), 600),
                               appEvent(u"firefox"_s, localTime(2026, 3, 10, 9, 0), 600)});
    execute(u"UPDATE usage_events SET is_synced = 1"_s);
    open();
    const QString id = idOf(u"code"_s, localTime(2026, 3, 10, 8, 20));
    const auto before = storedEvents();
    clock().advance(5000);

    edit(id, u"learning"_s, false);

    const auto after = storedEvents();
    ASSERT_EQ(after.keys(), before.keys());
    for (const QString& event : before.keys()) {
        for (const QString& column : before[event].keys()) {
            const bool own = event == id && (column == u"type"_s || column == u"is_synced"_s
                                             || column == u"local_updated_at"_s);
            if (!own) {
                EXPECT_EQ(after[event][column], before[event][column]) << column.toStdString();
            }
        }
    }
    EXPECT_EQ(after[id][u"type"_s], u"learning"_s);
    EXPECT_EQ(after[id][u"is_synced"_s], u"0"_s);
    EXPECT_NE(after[id][u"local_updated_at"_s], before[id][u"local_updated_at"_s]);
}

} // namespace
} // namespace orvane::test
