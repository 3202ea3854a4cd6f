#include "overlay_probe.h"
#include "tasks_fixture.h"

#include "ui/pages/tasks/adaptive_task_page.h"
#include "ui/pages/tasks/column_category.h"
#include "ui/pages/tasks/mobile_task_list.h"
#include "ui/pages/tasks/task_kanban_view.h"
#include "ui/pages/tasks/task_table_view.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/pages/tasks/task_widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// The task page over a store without categories, whose file another program (sqlite3, say) may hold locked for
// writing: its writes then wait only briefly before they fail.
class TaskActionsOnALockedStore : public test::TasksFixture {
public:
    void SetUp() override
    {
        TasksFixture::SetUp();
        reopen(StoreOptions{.busyTimeoutMs = 20});
        worker().wait([](SqliteService& store) { store.open(); });
        otherProgram = std::make_unique<SQLite::Database>(worker().databasePath().toStdString(),
                                                          SQLite::OPEN_READWRITE);
        ColumnCategory::processSlot() = {};
        page = std::make_unique<AdaptiveTaskPage>(worker(), clock(), bus());
        page->resize(1000, 700);
        page->show();
        settle();
    }
    void TearDown() override
    {
        page.reset();
        otherProgram.reset();
        TasksFixture::TearDown();
    }

    void settle()
    {
        deliverChanges();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    QPushButton* generateButton() const
    {
        for (QPushButton* button : page->findChildren<QPushButton*>()) {
            if (button->text() == t(tasktext::kGenerateDefaults) && button->isVisibleTo(page.get()))
                return button;
        }
        return nullptr;
    }
    QString takeMessage() const { return test::takeMessage(page.get()); }

    std::unique_ptr<SQLite::Database> otherProgram;
    std::unique_ptr<AdaptiveTaskPage> page;
};

// A click whose write meets the lock says so on screen; once the lock is gone the same click does its work.
TEST_F(TaskActionsOnALockedStore, AWriteThatMeetsTheLockSaysSoAndWorksOnceTheLockIsGone)
{
    ASSERT_NE(generateButton(), nullptr);
    otherProgram->exec("BEGIN EXCLUSIVE");
    generateButton()->click();
    settle();
    const QString refused = takeMessage();
    EXPECT_TRUE(refused.startsWith(t(tasktext::kErrorPrefix))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(u"database is locked"_s)) << refused.toStdString();
    otherProgram->exec("COMMIT");

    generateButton()->click();
    settle();
    EXPECT_EQ(takeMessage(), QString());
    EXPECT_EQ(page->state().categories().state().value()->size(), 4);

    // A task typed into the quick-add row while the file is held again.
    page->state().filter().selectCategory(page->state().categories().state().value()->first().id);
    settle();
    QLineEdit* field = page->findChild<TaskTableView*>()->quickAddRow()->field();
    ASSERT_NE(field, nullptr);
    otherProgram->exec("BEGIN EXCLUSIVE");
    field->setText(u"Call the bank"_s);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    const QString notAdded = takeMessage();
    EXPECT_TRUE(notAdded.startsWith(t(tasktext::kErrorPrefix))) << notAdded.toStdString();
    EXPECT_TRUE(notAdded.contains(u"database is locked"_s)) << notAdded.toStdString();
    otherProgram->exec("COMMIT");
}

// The rows that add a task, each as the user reaches it.
struct AddRowCase {
    const char* name;
    std::function<QLineEdit*(AdaptiveTaskPage&)> open;
};

// A title typed into a row that adds a task, refused while the file is held, stays in the row; Return once the lock
// is gone adds the task, and only then the row is empty.
TEST_F(TaskActionsOnALockedStore, ATitleTheLockRefusesStaysInItsRowForTheNextReturn)
{
    ASSERT_NE(generateButton(), nullptr);
    generateButton()->click();
    settle();
    ASSERT_EQ(page->state().categories().state().value()->size(), 4);
    const std::vector<AddRowCase> cases{
        {"table",
         [](AdaptiveTaskPage& page) {
             page.resize(1000, 700);
             return page.findChild<TaskTableView*>()->quickAddRow()->field();
         }},
        {"narrow list",
         [](AdaptiveTaskPage& page) {
             page.resize(599, 700);
             return page.findChild<MobileTaskList*>()->quickAddRow()->field();
         }},
        {"board",
         [](AdaptiveTaskPage& page) {
             page.resize(1000, 700);
             page.viewToggle()->click();
             return page.findChild<TaskKanbanView*>()->columns().first()->addField();
         }},
    };
    page->state().filter().selectCategory(page->state().categories().state().value()->first().id);
    settle();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    for (const AddRowCase& row : cases) {
        SCOPED_TRACE(row.name);
        QLineEdit* field = row.open(*page);
        settle();
        ASSERT_NE(field, nullptr);
        const QString title = u"Call the bank from the "_s + QString::fromLatin1(row.name);
        field->setFocus();
        QTest::keyClicks(field, title);
        otherProgram->exec("BEGIN EXCLUSIVE");
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        const QString refused = takeMessage();
        EXPECT_TRUE(refused.contains(u"database is locked"_s)) << refused.toStdString();
        EXPECT_EQ(field->text(), title) << "what was typed is gone";
        otherProgram->exec("COMMIT");

        QTest::keyClick(field, Qt::Key_Return);
        settle();
        EXPECT_EQ(takeMessage(), QString());
        EXPECT_EQ(field->text(), QString());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(count(u"tasks"_s, u"title = ?"_s, {title}), 1);
    }
}

} // namespace
} // namespace orvane
