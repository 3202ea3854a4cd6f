#include "data_fixture.h"

#include "ui/pages/settings/data/category_edit_form.h"
#include "ui/pages/settings/data/data_cleaner_section.h"
#include "ui/pages/settings/data/record_delegate.h"
#include "ui/pages/settings/data/usage_events_model.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QListView>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::test {
namespace {

class DataCleanerTest : public DataViewTest {
protected:
    void open()
    {
        editor = new DataCleanerSection(worker(), clock(), picker);
        tester = std::make_unique<QAbstractItemModelTester>(&editor->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        (new QVBoxLayout(&window))->addWidget(editor);
        waitForLoad();
    }

    void waitForLoad(int loads = 1)
    {
        const int target = loadCount + loads;
        if (!connected) {
            QObject::connect(editor, &DataCleanerSection::loaded, &window, [this] { ++loadCount; });
            connected = true;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return loadCount >= target; }, 30000));
    }

    QString dayLabel() { return child<QPushButton>(u"dayLabel"_s)->text(); }

    QString typeOf(const QString& id)
    {
        return value(u"SELECT type FROM usage_events WHERE id = ?"_s, {id}).toString();
    }

    QString idOf(const QString& key, const QDateTime& start)
    {
        return value(u"SELECT id FROM usage_events WHERE key = ? AND start_time = ?"_s,
                     {key, start.toMSecsSinceEpoch()}).toString();
    }

    // Where the event's row shows its pencil, in the list's viewport; empty where it has none.
    QRect pencil(const QString& id)
    {
        const QModelIndex index = editor->model().index(editor->model().rowOf(id), 0);
        editor->recordView()->scrollTo(index);
        return editor->delegate().editButtonRect(editor->recordView()->visualRect(index),
                                                 editor->model().rowAt(index.row()));
    }

    void clickPencil(const QString& id)
    {
        const QRect at = pencil(id);
        ASSERT_FALSE(at.isEmpty());
        QTest::mouseClick(editor->recordView()->viewport(), Qt::LeftButton, {}, at.center());
    }

    QString shown(const QString& id, UsageEventsModel::Column column)
    {
        return editor->model().index(editor->model().rowOf(id), column).data().toString();
    }

    // Every column of every stored event, by event id.
    QMap<QString, QMap<QString, QString>> storedEvents()
    {
        QMap<QString, QMap<QString, QString>> events;
        SQLite::Statement query(db(), "SELECT * FROM usage_events");
        while (query.executeStep()) {
            QMap<QString, QString> columns;
            for (int i = 0; i < query.getColumnCount(); ++i)
                columns.insert(QString::fromUtf8(query.getColumnName(i)), QString::fromStdString(query.getColumn(i).getString()));
            events.insert(columns.value(u"id"_s), columns);
        }
        return events;
    }

    // Opens the type editor of the event, chooses the type and the batch option, saves.
    void edit(const QString& id, const QString& type, bool batch)
    {
        clickPencil(id);
        QAbstractButton* save = overlayButton(u"save"_s);
        ASSERT_NE(save, nullptr);
        auto* form = qobject_cast<CategoryEditForm*>(save->parentWidget());
        ASSERT_NE(form, nullptr);
        form->categoryField()->setCurrentText(type);
        form->batchOption()->setChecked(batch);
        save->click();
        waitForLoad();
    }

    DataCleanerSection* editor = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
    int loadCount = 0;
    bool connected = false;
};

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

    child(u"dayLabel"_s)->click(); // cancelled
    QTest::qWait(5);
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

// A screen reader hears a record by its time, application, title and type, finds each column and the edit button
// under it, and does through the row and the button what a click on them does.
TEST_F(DataCleanerTest, ScreenReadersReadEachRecordAndActOnItAsAClickDoes)
{
    UsageEvent idle = appEvent(u"idle"_s, localTime(2026, 3, 10, 8, 30), 600);
    idle.category = u"idle"_s;
    store().usageEvents().insertEvents({appEvent(u"code"_s, localTime(2026, 3, 10, 8, 0), 600), idle});
    open();
    const QString codeId = idOf(u"code"_s, localTime(2026, 3, 10, 8, 0));
    const int codeRow = editor->model().rowOf(codeId);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(editor->recordView());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 2);
    QAccessibleInterface* row = list->child(codeRow);
    ASSERT_TRUE(row && row->actionInterface());
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->parent(), list);
    EXPECT_EQ(list->indexOfChild(row), codeRow);
    const QString type = shown(codeId, UsageEventsModel::Category);
    EXPECT_EQ(row->text(QAccessible::Name), u"08:00:00-08:10:00, code, code window, "_s + type);

    QStringList cells;
    for (int i = 0; i < row->childCount(); ++i) {
        EXPECT_EQ(row->child(i)->parent(), row);
        cells << row->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(cells, (QStringList{u"08:00:00-08:10:00"_s, u"code"_s, u"code"_s, u"code window"_s, type, u"Edit Category"_s}));
    QAccessibleInterface* edit = row->child(UsageEventsModel::Action);
    EXPECT_EQ(edit->role(), QAccessible::Button);
    QAccessibleInterface* idleEdit = list->child(1 - codeRow)->child(UsageEventsModel::Action);
    EXPECT_TRUE(idleEdit->state().disabled);
    EXPECT_TRUE(idleEdit->actionInterface()->actionNames().isEmpty());

    row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction()); // a click on a table row chooses it
    EXPECT_EQ(editor->recordView()->currentIndex().row(), codeRow);
    EXPECT_TRUE(row->state().selected);

    edit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QAbstractButton* cancel = overlayButton(u"cancel"_s);
    ASSERT_NE(cancel, nullptr);
    EXPECT_NE(qobject_cast<CategoryEditForm*>(cancel->parentWidget()), nullptr);
    EXPECT_TRUE(row->actionInterface()->actionNames().isEmpty()) << "the dialog is modal";
    cancel->click();

    window.resize(500, 700); // on a card, a click on the title line opens its details
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->showsTable(); }, 30000));
    EXPECT_TRUE(row->state().expandable);
    row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(editor->delegate().isExpanded(codeId));
    EXPECT_TRUE(row->state().expanded);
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
    QTest::keyClick(editor->recordView(), Qt::Key_Return); // the keyboard's way to the pencil
    QAbstractButton* cancel = overlayButton(u"cancel"_s);
    ASSERT_NE(cancel, nullptr);
    auto* form = qobject_cast<CategoryEditForm*>(cancel->parentWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->categoryField()->currentIndex(), 0);
    EXPECT_EQ(form->categoryField()->currentText(), editor->state().categories.value(0));
    EXPECT_TRUE(form->batchOption()->isChecked());
    cancel->click();
    QTest::qWait(5);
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
