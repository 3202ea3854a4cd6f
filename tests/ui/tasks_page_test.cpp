#include "tasks_fixture.h"

#include "ui/pages/tasks/adaptive_task_page.h"
#include "ui/pages/tasks/mobile_task_list.h"
#include "ui/pages/tasks/task_filter_bars.h"
#include "ui/pages/tasks/task_kanban_view.h"
#include "ui/pages/tasks/task_table_view.h"
#include "ui/pages/tasks/task_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// The task page over a store with two categories; Work holds an open, a locked and a completed task.
class TaskPageTest : public test::TasksFixture {
public:
    void SetUp() override
    {
        TasksFixture::SetUp();
        work = addCategory(u"Work"_s, 20);
        life = addCategory(u"Life"_s, 10);
        draft = addTask({.title = u"Draft"_s, .parent = work, .createdMinutesAgo = 3});
        contract = addTask({.title = u"Contract"_s, .parent = work, .createdMinutesAgo = 2, .locked = true});
        done = addTask({.title = u"Filed"_s, .parent = work, .status = u"completed"_s, .createdMinutesAgo = 1});
    }
    void TearDown() override
    {
        page.reset();
        TasksFixture::TearDown();
    }

    AdaptiveTaskPage& show(int width = 1000)
    {
        page = std::make_unique<AdaptiveTaskPage>(store(), clock(), bus);
        page->resize(width, 700);
        page->show();
        settle();
        return *page;
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    template <typename T>
    T* find() const
    {
        const QList<T*> all = page->findChildren<T*>();
        for (T* widget : all)
            if (widget->isVisibleTo(page.get()))
                return widget;
        return nullptr;
    }
    QStringList pageTitles() const
    {
        QStringList titles;
        for (const TaskSummary& summary : *page->state().taskList().state().value())
            titles.append(summary.task.title);
        return titles;
    }
    QStringList tableTitles() const
    {
        QStringList titles;
        for (TaskTableRow* row : find<TaskTableView>()->rows())
            if (row->isVisibleTo(page.get()))
                titles.append(row->summary().task.title);
        return titles;
    }

    std::unique_ptr<AdaptiveTaskPage> page;
    QString work, life, draft, contract, done;
};

TEST_F(TaskPageTest, SwitchesToTheNarrowLayoutBelow600PixelsKeepingTheFilter)
{
    show(600);
    ASSERT_NE(find<DesktopFilterBar>(), nullptr);
    EXPECT_NE(find<TaskTableView>(), nullptr);
    EXPECT_TRUE(page->viewToggle()->isVisibleTo(page.get()));
    find<DesktopFilterBar>()->search()->setText(u"dra"_s);
    page->state().filter().selectCategory(work);

    page->resize(599, 700);
    settle();
    EXPECT_EQ(find<DesktopFilterBar>(), nullptr);
    ASSERT_NE(find<MobileFilterBar>(), nullptr);
    ASSERT_NE(find<MobileTaskList>(), nullptr);
    EXPECT_FALSE(page->viewToggle()->isVisibleTo(page.get()));
    EXPECT_EQ(find<MobileFilterBar>()->search()->text(), u"dra"_s);
    EXPECT_EQ(page->state().filter().state().selectedCategoryId, work);
    EXPECT_EQ(find<MobileTaskList>()->rows().size(), 1);

    page->resize(600, 700);
    settle();
    EXPECT_EQ(find<DesktopFilterBar>()->search()->text(), u"dra"_s);
}

TEST_F(TaskPageTest, QuickAddCreatesTrimmedTasksAndKeepsTheFocus)
{
    show();
    EXPECT_EQ(find<TaskTableView>()->quickAddRow()->field(), nullptr); // Overall: nothing to type into
    page->state().filter().selectCategory(life);
    settle();
    QLineEdit* field = find<TaskTableView>()->quickAddRow()->field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->maxLength(), 200);
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));

    field->setText(u"   "_s);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_TRUE(pageTitles().isEmpty());
    EXPECT_TRUE(field->hasFocus());

    field->setText(u"  Buy milk  "_s);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(pageTitles(), QStringList{u"Buy milk"_s});
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(tableTitles(), QStringList{u"Buy milk"_s});
}

TEST_F(TaskPageTest, CompletedTasksGoToACollapsedSectionEvenWhenNothingIsOpen)
{
    show();
    page->state().filter().setStatus(u"completed"_s);
    settle();
    EXPECT_EQ(pageTitles(), QStringList{u"Filed"_s});
    EXPECT_EQ(find<taskui::EmptyStateView>(), nullptr);
    auto* section = find<taskui::CollapsibleSection>();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->header()->text(), u"Completed Tasks (1)"_s);
    EXPECT_FALSE(section->isExpanded());
    EXPECT_TRUE(tableTitles().isEmpty());
    section->header()->click();
    EXPECT_EQ(tableTitles(), QStringList{u"Filed"_s});

    page->state().filter().setSearch(u"nothing like this"_s);
    settle();
    EXPECT_NE(find<taskui::EmptyStateView>(), nullptr);
}

TEST_F(TaskPageTest, ALockedTaskCannotBeTickedAndAnOpenOneCompletes)
{
    show();
    for (TaskTableRow* row : find<TaskTableView>()->rows()) {
        auto* box = row->findChild<taskui::CompletionBox*>();
        if (row->summary().task.title == u"Contract"_s) {
            EXPECT_FALSE(box->box()->isEnabled());
            QTest::mouseClick(box, Qt::LeftButton, {}, box->box()->geometry().center());
        }
    }
    settle();
    EXPECT_EQ(task(contract).status, u"pending"_s);

    for (TaskTableRow* row : find<TaskTableView>()->rows())
        if (row->summary().task.title == u"Draft"_s)
            row->findChild<taskui::CompletionBox*>()->box()->click();
    settle();
    EXPECT_EQ(task(draft).status, u"completed"_s);
}

TEST_F(TaskPageTest, DroppingACardMovesTheTaskIntoTheColumnsCategory)
{
    show();
    page->viewToggle()->click();
    settle();
    auto* board = find<TaskKanbanView>();
    ASSERT_NE(board, nullptr);
    QList<KanbanColumn*> columns = board->columns();
    ASSERT_EQ(columns.size(), 2);
    KanbanColumn* lifeColumn = columns[0]->categoryId() == life ? columns[0] : columns[1];
    KanbanColumn* workColumn = columns[0]->categoryId() == work ? columns[0] : columns[1];
    EXPECT_EQ(workColumn->cards().size(), 2); // the completed task is not on the board
    EXPECT_TRUE(lifeColumn->cards().isEmpty());

    QMimeData data;
    data.setData(QString::fromLatin1(kTaskMimeType), draft.toUtf8());
    QDragEnterEvent enter(lifeColumn->rect().center(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lifeColumn, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(lifeColumn->isHighlighted());
    QDropEvent drop(QPointF(lifeColumn->rect().center()), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lifeColumn, &drop);
    settle();
    EXPECT_FALSE(lifeColumn->isHighlighted());
    EXPECT_EQ(task(draft).parentId, life);

    columns = board->columns();
    lifeColumn = columns[0]->categoryId() == life ? columns[0] : columns[1];
    ASSERT_EQ(lifeColumn->cards().size(), 1);
    EXPECT_EQ(lifeColumn->cards().first()->summary().task.title, u"Draft"_s);
}

TEST_F(TaskPageTest, AColumnOfADeletedCategoryIsRefilledAndRefusesNothingLive)
{
    const QString study = addCategory(u"Study"_s, 5);
    show();
    page->viewToggle()->click();
    settle();
    store().deleteTask(study); // from another device
    bus.notifyTable(u"tasks"_s);
    clock().advance(SyncEventBus::kBatchDelayMs);
    settle();
    QStringList shown;
    for (KanbanColumn* column : find<TaskKanbanView>()->columns())
        shown.append(column->categoryId().value_or(QString()));
    EXPECT_FALSE(shown.contains(study));
    EXPECT_EQ(shown.size(), 2);
}

// Opening and closing by dragging: an open task has three actions (156 px), a completed one two (104 px).
TEST_F(TaskPageTest, SwipeRowsOpenPastHalfTheirActionsAndCloseOtherwise)
{
    show(400);
    page->state().filter().selectCategory(work);
    settle();
    QList<SwipeRevealRow*> rows = find<MobileTaskList>()->rows();
    ASSERT_EQ(rows.size(), 3);
    SwipeRevealRow* open = nullptr;
    for (SwipeRevealRow* row : rows)
        if (row->objectName() == u"swipe_"_s + draft)
            open = row;
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->actionWidth(), 156);

    const auto settleAnimation = [] { QTest::qWait(260); };
    open->dragUpdate(30); // a closed row does not move right
    EXPECT_EQ(open->value(), 0);
    open->dragUpdate(-80);
    open->dragEnd();
    settleAnimation();
    EXPECT_EQ(open->value(), 1);
    open->dragUpdate(70); // back to 0.55: still open
    open->dragEnd();
    settleAnimation();
    EXPECT_EQ(open->value(), 1);
    open->dragUpdate(78); // to exactly 0.5: closes
    open->dragEnd();
    settleAnimation();
    EXPECT_EQ(open->value(), 0);

    find<taskui::CollapsibleSection>()->setExpanded(true);
    rows = find<MobileTaskList>()->rows();
    SwipeRevealRow* completed = rows.last();
    EXPECT_EQ(completed->actionWidth(), 104);
    completed->dragUpdate(-53);
    completed->dragEnd();
    settleAnimation();
    EXPECT_EQ(completed->value(), 1);

    // The complete action closes the row and completes the task.
    open->dragUpdate(-156);
    open->dragEnd();
    settleAnimation();
    static_cast<QToolButton*>(open->actionButtons().first())->click();
    settle();
    EXPECT_EQ(task(draft).status, u"completed"_s);
}

} // namespace
} // namespace orvane
