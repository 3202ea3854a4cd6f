#include "overlay_probe.h"
#include "tasks_fixture.h"
#include "support/test_app_context.h"
#include "core/spawn.h"

#include "ui/kit/chip.h"
#include "ui/kit/overlay.h"
#include "ui/kit/page_state_view.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/toggle_switch.h"
#include "ui/pages/tasks/adaptive_task_page.h"
#include "ui/pages/tasks/column_category.h"
#include "ui/shell/app_shell.h"
#include "ui/pages/tasks/category_dialogs.h"
#include "ui/pages/tasks/category_tabs.h"
#include "ui/pages/tasks/task_dialogs.h"
#include "ui/pages/tasks/mobile_task_list.h"
#include "ui/pages/tasks/task_filter_bars.h"
#include "ui/pages/tasks/task_kanban_view.h"
#include "ui/pages/tasks/task_table_view.h"
#include "ui/pages/tasks/task_widgets.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/style/app_theme.h"
#include "keyboard_probe.h"
#include "language_guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QLabel>
#include <QAccessible>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <future>
#include <optional>

#include <algorithm>
#include <vector>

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
        ColumnCategory::processSlot() = {}; // the board's assignment outlives pages, not tests
    }
    void TearDown() override
    {
        page.reset();
        TasksFixture::TearDown();
    }

    AdaptiveTaskPage& show(int width = 1000)
    {
        page = std::make_unique<AdaptiveTaskPage>(worker(), clock(), bus());
        page->resize(width, 700);
        page->show();
        settle();
        return *page;
    }
    // Sixty more tasks of Work, "Note 00" … "Note 59", shown: the list of open tasks, which scrolls.
    VirtualRowList* showLongList(int width = 1000)
    {
        for (int i = 0; i < 60; ++i)
            addTask({.title = u"Note %1"_s.arg(i, 2, 10, QChar(u'0')), .parent = work, .createdMinutesAgo = 100 + i});
        show(width);
        return openList();
    }
    VirtualRowList* openList()
    {
        TaskTableRow* note = row(u"Note 00"_s);
        return note ? qobject_cast<VirtualRowList*>(note->parentWidget()->parentWidget()) : nullptr;
    }
    // The board, 1280 px wide, with Plan in Life besides Work's tasks: two columns, each filled with its category
    // choice and its cards. Null where it does not fill.
    TaskKanbanView* showFilledBoard()
    {
        addTask({.title = u"Plan"_s, .parent = life});
        show(1280);
        page->viewToggle()->click();
        auto* board = find<TaskKanbanView>();
        const bool filled = board && QTest::qWaitFor([&] {
            settle();
            const QList<KanbanColumn*> columns = board->columns();
            return columns.size() == 2 && std::ranges::all_of(columns, [](KanbanColumn* column) {
                       return column->dropdown() && column->dropdown()->box() && !column->cards().isEmpty();
                   });
        }, 5000);
        return filled ? board : nullptr;
    }
    // Lets the loads and writes under way finish (their jobs run on the database worker), the bus tell of the
    // writes, and what they queued run.
    void settle()
    {
        deliverChanges();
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
        for (const SharedSummary& summary : *page->state().taskList().state().value())
            titles.append(summary->task.title);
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

    template <typename T>
    T* openForm() const
    {
        return test::openForm<T>(*page);
    }
    QString takeMessage() const { return test::takeMessage(page.get()); }
    TaskTableRow* row(const QString& title) const
    {
        for (TaskTableRow* r : find<TaskTableView>()->rows())
            if (r->summary().task.title == title)
                return r;
        return nullptr;
    }

    // The whole window at that size, every page made as the app makes it, on the Tasks page.
    static void showTasksInShell(AppShell& shell, test::TestAppContext& app, QSize size)
    {
        for (const ShellDestination& d : shellDestinations())
            shell.setPageFactory(d.page, destinationPageFactory(d.page, app.context()));
        shell.resize(size);
        shell.show();
        shell.selectDestination(int(ShellPage::Tasks));
    }
    // The desktop filter bar of the Tasks page in the whole window at that size, once loaded.
    DesktopFilterBar* showFilterBarInShell(AppShell& shell, test::TestAppContext& app, QSize size)
    {
        showTasksInShell(shell, app, size);
        settle();
        return shell.currentPage()->findChild<DesktopFilterBar*>();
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

// The rows that add a task, in the table and on the board, show that their field has the keys when Tab brings them
// there: the field draws no frame, the row holds it.
TEST_F(TaskPageTest, TheRowsThatAddATaskShowWhenTabBringsThemTheKeys)
{
    show();
    page->state().filter().selectCategory(life);
    settle();
    QLineEdit* field = find<TaskTableView>()->quickAddRow()->field();
    ASSERT_NE(field, nullptr);
    test::expectTabShowsTheKeysRound(*field, *find<TaskTableView>()->quickAddRow());
    page->viewToggle()->click();
    settle();
    auto* board = find<TaskKanbanView>();
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(board->columns().isEmpty());
    QLineEdit* add = board->columns().first()->addField();
    test::expectTabShowsTheKeysRound(*add, *add->parentWidget());
}

TEST_F(TaskPageTest, TableRowsStandOneBelowTheOtherAtTheirFullHeight)
{
    show();
    QList<TaskTableRow*> rows;
    for (TaskTableRow* row : find<TaskTableView>()->rows())
        if (row->isVisibleTo(page.get()))
            rows.append(row);
    ASSERT_GE(rows.size(), 2);
    std::ranges::sort(rows, {}, [](const TaskTableRow* row) { return row->y(); });
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        EXPECT_GE(rows[i]->height(), rows[i]->minimumHeight());
        EXPECT_LT(rows[i]->geometry().bottom(), rows[i + 1]->y()) << "row " << i << " runs into the next";
    }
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
    EXPECT_EQ(takeMessage(), u"This task is locked. Unlock it before completing it."_s);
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
    EXPECT_EQ(takeMessage(), u"Moved \"Draft\" to Life"_s);

    columns = board->columns();
    lifeColumn = columns[0]->categoryId() == life ? columns[0] : columns[1];
    ASSERT_EQ(lifeColumn->cards().size(), 1);
    EXPECT_EQ(lifeColumn->cards().first()->summary().task.title, u"Draft"_s);
}

// A card paints its title and time around two real controls: the completion box and start or stop, which sit
// inside the card apart from each other; a running task's time counts on with the clock.
TEST_F(TaskPageTest, AKanbanCardHoldsItsControlsAndCountsARunningTasksTime)
{
    addTask({.title = u"Running"_s, .parent = work, .status = u"running"_s, .createdMinutesAgo = 4});
    show();
    page->viewToggle()->click();
    settle();
    QList<KanbanColumn*> columns = find<TaskKanbanView>()->columns();
    ASSERT_EQ(columns.size(), 2);
    KanbanColumn* workColumn = columns[0]->categoryId() == work ? columns[0] : columns[1];
    QHash<QString, DraggableTaskCard*> cards;
    for (DraggableTaskCard* card : workColumn->cards())
        cards.insert(card->summary().task.title, card);
    ASSERT_EQ(cards.size(), 3);

    for (DraggableTaskCard* card : cards) {
        SCOPED_TRACE(card->accessibleName().toStdString());
        auto* box = card->findChild<QCheckBox*>();
        auto* button = card->findChild<QToolButton*>();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(box->accessibleName(), card->summary().task.title);
        EXPECT_EQ(button->accessibleName(),
                  (card->summary().isRunning() ? u"Stop "_s : u"Start "_s) + card->summary().task.title);
        const QRect boxArea(box->mapTo(card, QPoint()), box->size());
        const QRect buttonArea(button->mapTo(card, QPoint()), button->size());
        EXPECT_TRUE(card->rect().contains(boxArea));
        EXPECT_TRUE(card->rect().contains(buttonArea));
        EXPECT_FALSE(boxArea.intersects(buttonArea));
    }

    EXPECT_EQ(cards[u"Running"_s]->timeText(), u"00:00:00"_s);
    clock().advance(61'000);
    EXPECT_EQ(cards[u"Running"_s]->timeText(), u"00:01:01"_s);
    EXPECT_EQ(cards[u"Running"_s]->accessibleDescription(), u"00:01:01"_s);
    EXPECT_EQ(cards[u"Draft"_s]->timeText(), u"00:00:00"_s);
}

void sendLanguageChange(QWidget& root);

// A column without tasks shows its placeholder; reloads and a language switch keep the placeholder's widgets and
// relabel them in place.
TEST_F(TaskPageTest, AnEmptyColumnKeepsItsPlaceholderThroughReloadsAndALanguageSwitch)
{
    test::LanguageGuard english(Language::English);
    show();
    page->viewToggle()->click();
    settle();
    QList<KanbanColumn*> columns = find<TaskKanbanView>()->columns();
    ASSERT_EQ(columns.size(), 2);
    KanbanColumn* emptyColumn = columns[0]->categoryId() == work ? columns[1] : columns[0];
    const auto shownNoTasks = [&]() -> QLabel* {
        for (QLabel* label : emptyColumn->findChildren<QLabel*>())
            if (label->isVisibleTo(emptyColumn) && (label->text() == u"No tasks"_s || label->text() == u"暂无任务"_s))
                return label;
        return nullptr;
    };
    QLabel* placeholder = shownNoTasks();
    ASSERT_NE(placeholder, nullptr);

    addTask({.title = u"Elsewhere"_s, .parent = work});
    bus().notifyTable(u"tasks"_s);
    clock().advance(ChangeBus::kBatchDelayMs);
    settle();
    page->state().taskList().invalidate();
    settle();
    EXPECT_EQ(shownNoTasks(), placeholder);

    test::LanguageGuard chinese(Language::Chinese);
    sendLanguageChange(*page);
    EXPECT_EQ(shownNoTasks(), placeholder);
    EXPECT_EQ(placeholder->text(), u"暂无任务"_s);
}

// The column header is a borderless drop-down: its right edge shows a chevron so that it reads as one.
TEST_F(TaskPageTest, AColumnsCategoryChoiceShowsAChevron)
{
    show();
    page->viewToggle()->click();
    settle();
    QComboBox* box = find<TaskKanbanView>()->columns().first()->dropdown()->box();
    ASSERT_NE(box, nullptr);
    const QImage face = box->grab().toImage();
    const QColor background = face.pixelColor(face.width() - 2, 1);
    int marked = 0;
    for (int x = face.width() - 22; x < face.width(); ++x)
        for (int y = 0; y < face.height(); ++y)
            marked += face.pixelColor(x, y) != background;
    EXPECT_GT(marked, 10);
}

TEST_F(TaskPageTest, AColumnOfADeletedCategoryIsRefilledAndRefusesNothingLive)
{
    const QString study = addCategory(u"Study"_s, 5);
    show();
    page->viewToggle()->click();
    settle();
    store().tasks().deleteTask(study); // from another device
    bus().notifyTable(u"tasks"_s);
    clock().advance(ChangeBus::kBatchDelayMs);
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
    ASSERT_EQ(rows.size(), 2); // the completed card is made once its section opens
    SwipeRevealRow* open = nullptr;
    for (SwipeRevealRow* row : rows)
        if (row->objectName() == u"swipe_"_s + draft)
            open = row;
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->actionWidth(), 156);

    // Where a released row comes to rest once its animation has run.
    const auto restsAt = [](SwipeRevealRow* row, double end) {
        (void)QTest::qWaitFor([row, end] { return row->value() == end; }, 2000); // the caller checks where it is
        return row->value();
    };
    open->dragUpdate(30); // a closed row does not move right
    EXPECT_EQ(open->value(), 0);
    open->dragUpdate(-80);
    open->dragEnd();
    EXPECT_EQ(restsAt(open, 1), 1);
    open->dragUpdate(70); // back to 0.55: still open
    open->dragEnd();
    EXPECT_EQ(restsAt(open, 1), 1);
    open->dragUpdate(78); // to exactly 0.5: closes
    open->dragEnd();
    EXPECT_EQ(restsAt(open, 0), 0);

    find<taskui::CollapsibleSection>()->setExpanded(true);
    rows = find<MobileTaskList>()->rows();
    SwipeRevealRow* completed = rows.last();
    EXPECT_EQ(completed->actionWidth(), 104);
    completed->dragUpdate(-53);
    completed->dragEnd();
    EXPECT_EQ(restsAt(completed, 1), 1);

    // The complete action closes the row and completes the task.
    open->dragUpdate(-156);
    open->dragEnd();
    ASSERT_EQ(restsAt(open, 1), 1);
    static_cast<QToolButton*>(open->actionButtons().first())->click();
    settle();
    EXPECT_EQ(task(draft).status, u"completed"_s);
}

TEST_F(TaskPageTest, TheTaskMenuEditsOnlyTheFieldsOfTheDialog)
{
    show();
    QMenu* menu = row(u"Draft"_s)->openMenu(QPoint(10, 10));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), u"Edit"_s);
    EXPECT_EQ(menu->actions()[1]->text(), u"Delete"_s);
    menu->actions()[0]->trigger();
    settle();
    auto* edit = openForm<EditTaskForm>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->titleField()->maxLength(), 200);

    store().tasks().startTask(draft); // meanwhile, from the home page
    edit->titleField()->setText(u"   "_s);
    edit->saveButton()->click();
    EXPECT_EQ(takeMessage(), u"Task title cannot be empty"_s);
    ASSERT_EQ(openForm<EditTaskForm>(), edit);

    edit->titleField()->setText(u"  Draft two "_s);
    edit->descriptionField()->setPlainText(u"  "_s);
    edit->lockSwitch()->click();
    edit->saveButton()->click();
    settle();
    EXPECT_EQ(takeMessage(), u"Task updated successfully"_s);
    EXPECT_EQ(openForm<EditTaskForm>(), nullptr);
    const Tasks saved = task(draft);
    EXPECT_EQ(saved.title, u"Draft two"_s);
    EXPECT_FALSE(saved.description.has_value());
    EXPECT_TRUE(saved.isLocked);
    EXPECT_EQ(saved.status, u"running"_s);

    // Locked now: the delete dialog offers only Cancel.
    row(u"Draft two"_s)->openMenu(QPoint(10, 10))->actions()[1]->trigger();
    settle();
    auto* remove = openForm<DeleteTaskForm>();
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->deleteButton(), nullptr);
}

// From the keyboard: the task editor and the new category dialog open with the focus on their first field, not
// on their frame; Tab leaves the description as it leaves any field; Return in a one-line field saves, as the
// dialog's "Save" or "Create" does.
TEST_F(TaskPageTest, TheTaskDialogsAreUsedFromTheKeyboard)
{
    test::LanguageGuard english(Language::English);
    show();
    row(u"Draft"_s)->openMenu(QPoint(10, 10))->actions()[0]->trigger();
    settle();
    auto* edit = openForm<EditTaskForm>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(page->window()->focusWidget(), edit->titleField()) << "the dialog opens on its first field";
    test::expectAFormsTextArea(*edit->descriptionField(), u"Description (optional)"_s);
    test::focusInActiveWindow(*edit->titleField());
    edit->titleField()->setText(u"Draft two"_s);
    QTest::keyClick(edit->titleField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(openForm<EditTaskForm>(), nullptr);
    EXPECT_EQ(task(draft).title, u"Draft two"_s);
    EXPECT_EQ(task(draft).description, u"ab"_s);

    page->actions().createCategory();
    auto* create = openForm<CreateCategoryForm>();
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(page->window()->focusWidget(), create->nameField());
    test::focusInActiveWindow(*create->nameField());
    QTest::keyClicks(create->nameField(), u"Fitness"_s);
    QTest::keyClick(create->nameField(), Qt::Key_Enter, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(openForm<CreateCategoryForm>(), nullptr);
    EXPECT_EQ(page->state().categories().state().value()->first().title, u"Fitness"_s) << "created once";
    EXPECT_EQ(page->state().categories().state().value()->size(), 3);
}

TEST_F(TaskPageTest, ScreenReadersAndTheKeyboardReachTheTaskMenu)
{
    show();
    TaskTableRow* draft = row(u"Draft"_s);
    EXPECT_EQ(draft->focusPolicy(), Qt::TabFocus);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(draft);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(QAccessible::Name), u"Draft"_s);
    QAccessibleActionInterface* actions = node->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));

    actions->doAction(QAccessibleActionInterface::showMenuAction());
    auto* menu = draft->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), u"Delete"_s);
    menu->close();

    // The entries themselves are actions of the row, doing what choosing them does.
    EXPECT_EQ(actions->actionNames(), (QStringList{QAccessibleActionInterface::showMenuAction(), u"Edit"_s, u"Delete"_s}));
    actions->doAction(u"Delete"_s);
    settle();
    EXPECT_NE(openForm<DeleteTaskForm>(), nullptr);
}

TEST_F(TaskPageTest, TheNarrowListsCompletedHeaderIsNamedByTheCountItShows)
{
    show(500);
    const auto header = [this] {
        auto* section = find<taskui::CollapsibleSection>();
        return section ? section->header() : nullptr;
    };
    ASSERT_NE(header(), nullptr);
    EXPECT_EQ(header()->text(), u"Completed (1)"_s);

    store().tasks().updateTaskStatus(draft, u"completed"_s);
    page->state().taskList().invalidate();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        settle();
        return header() && header()->text() == u"Completed (2)"_s;
    }, 5000));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(header())->text(QAccessible::Name), u"Completed (2)"_s);
}

TEST_F(TaskPageTest, DeletingATaskThatWasLockedMeanwhileKeepsTheDialogOpen)
{
    show();
    page->actions().deleteTask(row(u"Draft"_s)->summary().task);
    auto* remove = openForm<DeleteTaskForm>();
    ASSERT_NE(remove, nullptr);
    ASSERT_NE(remove->deleteButton(), nullptr);
    store().tasks().updateTaskDetails(draft, u"Draft"_s, std::nullopt, true); // locked on another device
    remove->deleteButton()->click();
    settle();
    EXPECT_EQ(takeMessage(), u"Error: Cannot delete locked task. Please unlock it first."_s);
    EXPECT_EQ(openForm<DeleteTaskForm>(), remove);

    store().tasks().updateTaskDetails(draft, u"Draft"_s, std::nullopt, false);
    remove->deleteButton()->click();
    settle();
    EXPECT_EQ(takeMessage(), u"Task deleted"_s);
    EXPECT_FALSE(store().tasks().getTaskById(draft).has_value());
    EXPECT_FALSE(tableTitles().contains(u"Draft"_s));
}

TEST_F(TaskPageTest, CreatingAndRenamingCategories)
{
    show();
    page->actions().createCategory();
    auto* create = openForm<CreateCategoryForm>();
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->nameField()->maxLength(), 100);
    create->nameField()->setText(u"   "_s);
    create->createButton()->click();
    EXPECT_EQ(openForm<CreateCategoryForm>(), create);
    EXPECT_TRUE(takeMessage().isEmpty());
    create->nameField()->setText(u" Fitness "_s);
    create->createButton()->click();
    settle();
    EXPECT_EQ(takeMessage(), u"Category \"Fitness\" created successfully"_s);
    EXPECT_EQ(page->state().categories().state().value()->first().title, u"Fitness"_s);
    EXPECT_TRUE(pageTitles().contains(u"General Fitness"_s));

    const Tasks fitness = page->state().categories().state().value()->first();
    page->actions().renameCategory(fitness);
    auto* rename = openForm<RenameCategoryForm>();
    ASSERT_NE(rename, nullptr);
    rename->nameField()->setText(u"Fitness "_s); // unchanged once trimmed: closes without writing
    rename->saveButton()->click();
    settle();
    EXPECT_EQ(openForm<RenameCategoryForm>(), nullptr);
    EXPECT_TRUE(takeMessage().isEmpty());

    page->actions().renameCategory(fitness);
    rename = openForm<RenameCategoryForm>();
    rename->nameField()->setText(u"Sport"_s);
    rename->saveButton()->click();
    settle();
    EXPECT_EQ(takeMessage(), u"Category renamed to \"Sport\""_s);
    EXPECT_TRUE(pageTitles().contains(u"General Sport"_s));
}

// The guarded deletion of a category, from its start to the store, with the typed confirmation.
struct DeletionCase {
    const char* name;
    bool onlyCategory;   // Life is deleted first, so Work is the last one
    bool completeOpenOnes; // Work then holds completed tasks only
    bool chooseDelete;
    const char* typed;   // nullptr: cancel the choice dialog
    QStringList expectedLines;
    const char* expectedMessage;
    bool workDeleted;
};

class CategoryDeletionFlow : public TaskPageTest, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(CategoryDeletionFlow, AsksTwiceAndDeletesOrMovesEverything)
{
    const DeletionCase& c = GetParam();
    const QString archived = addTask({.title = u"Archived notes"_s, .parent = work, .archived = true});
    if (c.onlyCategory)
        store().tasks().deleteTask(life);
    if (c.completeOpenOnes) {
        store().tasks().updateTaskStatus(draft, u"completed"_s);
        store().tasks().updateTaskDetails(contract, u"Contract"_s, std::nullopt, false);
        store().tasks().updateTaskStatus(contract, u"completed"_s);
    }
    show();
    page->state().filter().selectCategory(work);
    page->state().filter().setStatus(u"pending"_s); // the counts do not follow the filter
    const Tasks category = *store().tasks().getTaskById(work);
    page->actions().deleteCategory(category);
    settle();

    auto* choice = openForm<DeleteCategoryChoiceForm>();
    if (c.onlyCategory && !c.completeOpenOnes) {
        EXPECT_EQ(choice, nullptr);
        EXPECT_EQ(takeMessage(), u"Cannot delete the last category with active tasks"_s);
        EXPECT_TRUE(store().tasks().getTaskById(work).has_value());
        return;
    }
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->moveChoice() == nullptr, c.onlyCategory);
    EXPECT_EQ(choice->deleteChoice()->isChecked(), c.onlyCategory);
    QStringList texts;
    for (QLabel* label : choice->findChildren<QLabel*>())
        texts.append(label->text());
    for (const QString& line : c.expectedLines) {
        if (!line.startsWith(u"\u2022"_s)) {
            EXPECT_TRUE(texts.contains(line)) << line.toStdString();
        }
    }
    if (c.chooseDelete && choice->moveChoice()) {
        choice->deleteChoice()->click();
        EXPECT_FALSE(choice->targetBox()->isEnabled());
        choice->moveChoice()->click();
        EXPECT_TRUE(choice->targetBox()->isEnabled());
        choice->deleteChoice()->click();
    }
    if (!c.typed) {
        Overlay::containing(choice)->dismiss();
        settle();
        EXPECT_EQ(openForm<FinalConfirmationForm>(), nullptr);
        EXPECT_TRUE(store().tasks().getTaskById(work).has_value());
        return;
    }
    choice->nextButton()->click();
    settle();
    auto* confirm = openForm<FinalConfirmationForm>();
    ASSERT_NE(confirm, nullptr);
    QStringList finalTexts;
    for (QLabel* label : confirm->findChildren<QLabel*>())
        finalTexts.append(label->text());
    for (const QString& line : c.expectedLines) {
        if (line.startsWith(u"\u2022"_s)) {
            EXPECT_TRUE(finalTexts.contains(line)) << line.toStdString();
        }
    }
    confirm->nameField()->setText(u"work"_s); // letter case counts
    confirm->confirmButton()->click();
    EXPECT_EQ(takeMessage(), u"Category name does not match"_s);
    ASSERT_EQ(openForm<FinalConfirmationForm>(), confirm);
    confirm->nameField()->setText(QString::fromUtf8(c.typed));
    confirm->confirmButton()->click();
    settle();
    EXPECT_EQ(takeMessage(), QString::fromUtf8(c.expectedMessage));
    EXPECT_EQ(!store().tasks().getTaskById(work).has_value(), c.workDeleted);
    if (c.workDeleted) {
        EXPECT_FALSE(page->state().filter().state().selectedCategoryId.has_value());
        const bool moved = !c.chooseDelete;
        // Archived tasks go with the others: moved, or deleted.
        for (const Tasks& t : store().tasks().getTasksByIds({draft, contract, done, archived}))
            EXPECT_EQ(t.parentId, life) << t.title.toStdString();
        EXPECT_EQ(store().tasks().getTasksByIds({draft, contract, done, archived}).size(), moved ? 4 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flows, CategoryDeletionFlow,
    ::testing::Values(
        DeletionCase{"moving_counts_every_task_whatever_the_filter", false, false, false, " Work ",
                     {u"This category has 2 active tasks"_s, u"(excluding 1 completed tasks)"_s,
                      u"\u2022 Delete category \"Work\""_s,
                      u"\u2022 Move 3 tasks to \"Life\""_s},
                     "Category \"Work\" deleted", true},
        DeletionCase{"a_locked_task_refuses_deleting_them", false, false, true, "Work",
                     {u"\u2022 Delete 3 tasks"_s}, "Error: Cannot delete locked task. Please unlock it first.", false},
        DeletionCase{"the_last_category_with_open_tasks_is_refused", true, false, true, "Work", {}, "", false},
        DeletionCase{"the_last_category_with_completed_tasks_only_goes_with_them", true, true, true, "Work",
                     {u"This category has 0 active tasks"_s, u"(excluding 3 completed tasks)"_s,
                      u"\u2022 Delete 3 tasks"_s},
                     "Category \"Work\" deleted", true},
        DeletionCase{"cancelling_changes_nothing", false, false, false, nullptr, {}, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskPageTest, TheFilterSheetMarksTheChosenChipAtOnce)
{
    show(400);
    page->actions().filterOptions();
    auto* sheet = openForm<FilterSheet>();
    ASSERT_NE(sheet, nullptr);
    QStringList labels;
    for (Chip* chip : sheet->statusChips())
        labels.append(chip->text());
    EXPECT_EQ(labels, (QStringList{u"All"_s, u"Pending"_s, u"In Progress"_s, u"Completed"_s}));
    EXPECT_EQ(sheet->periodChips().last()->text(), u"All Time"_s);

    Chip* completed = sheet->statusChips()[3];
    completed->click();
    EXPECT_TRUE(completed->isChecked());
    EXPECT_FALSE(sheet->statusChips()[0]->isChecked());
    EXPECT_EQ(page->state().filter().state().status, u"completed"_s);
    settle();
    EXPECT_EQ(pageTitles(), QStringList{u"Filed"_s});
    completed->click(); // again: still the one marked
    EXPECT_TRUE(completed->isChecked());
    EXPECT_EQ(page->state().filter().state().status, u"completed"_s);
}

TEST_F(TaskPageTest, TheGeneralTaskIsMentionedOnlyWhileTheCategoryStillHasIt)
{
    const QString general = addTask({.title = u"General Work"_s, .parent = work});
    show();
    const auto mentioned = [&] {
        page->actions().deleteCategory(*store().tasks().getTaskById(work));
        settle();
        auto* choice = openForm<DeleteCategoryChoiceForm>();
        EXPECT_NE(choice, nullptr);
        if (!choice)
            return false;
        bool found = false;
        for (QLabel* label : choice->findChildren<QLabel*>())
            found = found || label->text() == u"The \"General Work\" task will also be moved"_s;
        Overlay::containing(choice)->dismiss();
        settle();
        return found;
    };
    EXPECT_TRUE(mentioned());
    store().tasks().deleteTask(general);
    EXPECT_FALSE(mentioned());
    // Neither another category's General task moved in nor a task that only starts with "General" is Work's own.
    const QString study = addCategory(u"Study"_s);
    store().tasks().moveTaskToCategory(addTask({.title = u"General Study"_s, .parent = study}), work);
    addTask({.title = u"General notes"_s, .parent = work});
    EXPECT_FALSE(mentioned());
}

TEST_F(TaskPageTest, TheCategorySheetOfTheNarrowBarStartsTheDeletion)
{
    show(400);
    taskui::TabChip* lifeTab = nullptr;
    for (auto* chip : find<MobileFilterBar>()->chips()->findChildren<taskui::TabChip*>())
        if (chip->text() == u"Life"_s)
            lifeTab = chip;
    ASSERT_NE(lifeTab, nullptr);
    emit lifeTab->longPressed();
    settle();
    auto* sheet = openForm<SheetMenu>();
    ASSERT_NE(sheet, nullptr);
    sheet->row(u"delete"_s)->click();
    settle();
    auto* choice = openForm<DeleteCategoryChoiceForm>();
    ASSERT_NE(choice, nullptr);
    choice->nextButton()->click();
    settle();
    auto* confirm = openForm<FinalConfirmationForm>();
    ASSERT_NE(confirm, nullptr);
    confirm->nameField()->setText(u"Life"_s);
    confirm->confirmButton()->click();
    settle();
    EXPECT_EQ(takeMessage(), u"Category \"Life\" deleted"_s);
    EXPECT_FALSE(store().tasks().getTaskById(life).has_value());
}

// A category renamed or added elsewhere and a new selection update the tabs in place: the tab that holds the
// focus stays, in both bars.
TEST_F(TaskPageTest, CategoryTabsFollowChangesInPlace)
{
    test::LanguageGuard english(Language::English);
    for (const int width : {1000, 400}) {
        show(width);
        QWidget* tabs = width == 1000 ? find<DesktopFilterBar>()->tabs() : find<MobileFilterBar>()->chips();
        const auto tab = [tabs](const QString& text) -> taskui::TabChip* {
            for (taskui::TabChip* chip : tabs->findChildren<taskui::TabChip*>())
                if (chip->text() == text)
                    return chip;
            return nullptr;
        };
        taskui::TabChip* workTab = tab(u"Work"_s);
        ASSERT_NE(workTab, nullptr) << width;
        workTab->setFocus();
        workTab->click();
        settle();
        Tasks renamed = *store().tasks().getTaskById(life);
        renamed.title = u"Home %1"_s.arg(width);
        store().tasks().updateTask(renamed);
        const QString added = u"Study %1"_s.arg(width);
        addCategory(added, 5);
        bus().notifyTable(u"tasks"_s);
        clock().advance(ChangeBus::kBatchDelayMs);
        settle();
        EXPECT_EQ(tab(u"Work"_s), workTab) << width;
        EXPECT_TRUE(workTab->isChecked()) << width;
        EXPECT_EQ(page->focusWidget(), workTab) << width;
        EXPECT_NE(tab(renamed.title), nullptr) << width;
        EXPECT_NE(tab(added), nullptr) << width;
        EXPECT_EQ(tab(u"Life"_s), nullptr) << width;
    }
}

// A click on the tab already chosen, or its accessible action, leaves it marked (also for screen readers) and
// the others unmarked, in both bars.
TEST_F(TaskPageTest, TheChosenTabStaysMarkedWhenChosenAgain)
{
    test::LanguageGuard english(Language::English);
    for (const int width : {1000, 400}) {
        show(width);
        QWidget* tabs = width == 1000 ? find<DesktopFilterBar>()->tabs() : find<MobileFilterBar>()->chips();
        const auto marked = [tabs] {
            QStringList names; // checked, and checked for screen readers
            for (taskui::TabChip* chip : tabs->findChildren<taskui::TabChip*>()) {
                if (chip->isChecked())
                    names.append(chip->text());
                if (QAccessible::queryAccessibleInterface(chip)->state().checked)
                    names.append(u"bus: "_s + chip->text());
            }
            return names.join(u", "_s);
        };
        const auto tab = [tabs](const QString& text) {
            for (taskui::TabChip* chip : tabs->findChildren<taskui::TabChip*>())
                if (chip->text() == text)
                    return chip;
            return static_cast<taskui::TabChip*>(nullptr);
        };
        for (const QString& name : {u"Overall"_s, u"Work"_s}) {
            taskui::TabChip* chosen = tab(name);
            ASSERT_NE(chosen, nullptr) << width;
            chosen->click();
            settle();
            ASSERT_EQ(marked(), name + u", bus: "_s + name) << width;
            chosen->click();
            settle();
            EXPECT_EQ(marked(), name + u", bus: "_s + name) << width;
            QAccessible::queryAccessibleInterface(chosen)->actionInterface()->doAction(
                QAccessibleActionInterface::toggleAction());
            settle();
            EXPECT_EQ(marked(), name + u", bus: "_s + name) << width;
        }
        EXPECT_EQ(page->state().filter().state().selectedCategoryId, work) << width;
    }
}

TEST_F(TaskPageTest, CategoryTabsKeepTheirWholeLabelsAndScrollWhereTheyDoNotFit)
{
    addCategory(u"Walker Cat"_s, 5);
    addCategory(u"读书笔记"_s, 4);
    addCategory(u"Quarterly planning"_s, 3);
    for (const Language language : {Language::English, Language::Chinese}) {
        test::LanguageGuard guard(language);
        show(920); // a 1000-pixel window beside the navigation rail
        const QList<taskui::TabChip*> tabs = find<DesktopFilterBar>()->tabs()->findChildren<taskui::TabChip*>();
        ASSERT_EQ(tabs.size(), 4); // Overall and the three newest
        for (const taskui::TabChip* tab : tabs)
            EXPECT_GE(tab->width(), tab->sizeHint().width()) << tab->text().toStdString();
        auto* area = qobject_cast<QScrollArea*>(find<DesktopFilterBar>()->tabs()->parentWidget()->parentWidget());
        ASSERT_NE(area, nullptr);
        const QPointF inside(area->viewport()->rect().center());
        QWheelEvent wheel(inside, area->viewport()->mapToGlobal(inside), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        EXPECT_GT(area->horizontalScrollBar()->value(), 0) << "the mouse wheel moves the row sideways";
        area->ensureWidgetVisible(tabs.last());
        QApplication::processEvents();
        EXPECT_TRUE(area->viewport()->rect().contains(
            QRect(tabs.last()->mapTo(area->viewport(), QPoint(0, 0)), tabs.last()->size())))
            << "the last tab can be scrolled into view";
    }
}

// In a 1000 × 700 window "New" follows the last tab, and stays whole beside the search where the tabs scroll.
TEST_F(TaskPageTest, NewStandsWholeAfterTheTabsAndBesideTheSearchInASmallWindow)
{
    test::TestAppContext app(clock(), worker(), dataPath());
    AppShell shell;
    DesktopFilterBar* bar = showFilterBarInShell(shell, app, QSize(1000, 700));
    ASSERT_NE(bar, nullptr);
    QPushButton* add = bar->findChild<CategoryTabs*>()->addButton();
    const auto inBar = [bar](const QWidget* w) { return QRect(w->mapTo(bar, QPoint(0, 0)), w->size()); };
    int tabsEnd = 0;
    for (const taskui::TabChip* tab : bar->tabs()->findChildren<taskui::TabChip*>())
        tabsEnd = std::max(tabsEnd, inBar(tab).right());
    EXPECT_EQ(inBar(add).left() - tabsEnd - 1, 6) << "as far from the last tab as the tabs stand apart";

    addCategory(u"Walker Cat"_s, 5);
    addCategory(u"读书笔记"_s, 4);
    addCategory(u"Quarterly planning"_s, 3);
    bus().notifyTable(u"tasks"_s);
    clock().advance(ChangeBus::kBatchDelayMs);
    for (const Language language : {Language::English, Language::Chinese}) {
        test::LanguageGuard guard(language);
        settle();
        const auto where = [&] {
            QString text;
            QDebug(&text) << add->text() << inBar(add) << add->visibleRegion() << "beside" << inBar(bar->search());
            return text.toStdString();
        };
        EXPECT_EQ(add->visibleRegion(), QRegion(add->rect())) << where();
        EXPECT_FALSE(inBar(add).intersects(inBar(bar->search()))) << where();
    }
}

// In a 1000 × 700 window whose tabs do not all fit, "More" stands whole beside "New", and a cue at the cut edge of
// the tab row shows that it scrolls: at its end while more lies there, at its start once it has been scrolled.
TEST_F(TaskPageTest, MoreStandsWholeAndACueShowsThatTheTabsScroll)
{
    test::LanguageGuard guard(Language::English);
    for (const QString& title : {u"Side project"_s, u"Reading list"_s, u"Household errands"_s, u"Quarterly planning"_s})
        addCategory(title, 10);
    test::TestAppContext app(clock(), worker(), dataPath());
    AppShell shell;
    DesktopFilterBar* bar = showFilterBarInShell(shell, app, QSize(1000, 700));
    ASSERT_NE(bar, nullptr);
    auto* tabs = bar->findChild<CategoryTabs*>();
    QPushButton* more = tabs->more();
    ASSERT_TRUE(more->isVisible());
    const auto inBar = [bar](const QWidget* w) { return QRect(w->mapTo(bar, QPoint(0, 0)), w->size()); };
    EXPECT_EQ(more->visibleRegion(), QRegion(more->rect())) << "More is not cut";
    EXPECT_FALSE(inBar(more).intersects(inBar(tabs->addButton())));

    auto* area = qobject_cast<QScrollArea*>(bar->tabs()->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    ASSERT_GT(area->horizontalScrollBar()->maximum(), 0) << "the tabs do not fit";
    const auto cue = [area](const char* name) {
        auto* widget = area->findChild<QWidget*>(QString::fromLatin1(name));
        return widget && widget->isVisible();
    };
    EXPECT_TRUE(cue("scrollCueEnd"));
    EXPECT_FALSE(cue("scrollCueStart"));
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_FALSE(cue("scrollCueEnd"));
    EXPECT_TRUE(cue("scrollCueStart"));
}

TEST_F(TaskPageTest, ANewSearchShowsItsFirstMatchesAtTheTop)
{
    for (int i = 0; i < 60; ++i)
        addTask({.title = u"Note %1"_s.arg(i, 2, 10, QChar(u'0')), .parent = work, .createdMinutesAgo = 100 + i});
    for (const int width : {1000, 400}) {
        show(width);
        VirtualRowList* list = find<VirtualRowList>();
        ASSERT_NE(list, nullptr);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        ASSERT_GT(list->verticalScrollBar()->value(), 0);
        auto* search = width == 1000 ? find<DesktopFilterBar>()->search() : find<MobileFilterBar>()->search();
        search->setText(u"note"_s);
        settle();
        EXPECT_EQ(list->verticalScrollBar()->value(), 0) << width << " px";
        search->clear();
        settle();
    }
}

TEST_F(TaskPageTest, ARowWidgetThatASearchHandsToAnotherTaskActsOnThatTask)
{
    const QString plan = addTask({.title = u"Plan"_s, .parent = work, .createdMinutesAgo = 4});
    show();
    QLineEdit* search = find<DesktopFilterBar>()->search();
    search->setText(u"draft"_s);
    settle();
    const QPointer<TaskTableRow> draftRow = row(u"Draft"_s);
    ASSERT_NE(draftRow, nullptr);

    search->setText(u"plan"_s);
    settle();
    EXPECT_EQ(tableTitles(), QStringList{u"Plan"_s});
    TaskTableRow* planRow = row(u"Plan"_s);
    ASSERT_NE(planRow, nullptr);
    EXPECT_EQ(planRow, draftRow.data()) << "the widget of the row that went shows the one that came";
    EXPECT_EQ(planRow->accessibleName(), u"Plan"_s);
    QCheckBox* box = planRow->findChild<taskui::CompletionBox*>()->box();
    EXPECT_EQ(box->accessibleName(), u"Plan"_s);
    box->click();
    settle();
    EXPECT_EQ(task(plan).status, u"completed"_s);
    EXPECT_EQ(task(draft).status, u"pending"_s);
}

// After searches have handed row widgets to other tasks, Tab goes from the search through the table's rows from top
// to bottom and only then to the "Completed Tasks" section below them; every stop on the way is named.
// A screen reader names every stop Tab meets, wide and narrow, and the window shows where the focus is in both
// themes: the category chips, "New", the search, the rows and their buttons.
TEST_F(TaskPageTest, EveryStopOfTheKeysIsNamedAndDrawsItsFocus)
{
    test::LanguageGuard english(Language::English);
    for (const int width : {1000, 500}) {
        SCOPED_TRACE(width);
        show(width);
        test::expectEveryTabStopNamed(*page, 40);
        test::expectEveryTabStopDrawsItsFocus(*page, 40);
    }
}

TEST_F(TaskPageTest, TabGoesThroughTheTableRowsInTheOrderTheyStand)
{
    test::LanguageGuard english(Language::English);
    for (int i = 0; i < 12; ++i)
        addTask({.title = u"Note %1"_s.arg(i, 2, 10, QChar(u'0')), .parent = work, .createdMinutesAgo = 100 + i});
    show();
    QLineEdit* search = find<DesktopFilterBar>()->search();
    for (const QString& text : {u"note 1"_s, u"note"_s, u""_s}) { // fewer rows, more, all: widgets change hands
        search->setText(text);
        settle();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* completed = find<taskui::CollapsibleSection>();
    ASSERT_NE(completed, nullptr);

    const QList<QWidget*> reached = test::tabChain(*test::firstTabStopIn(*page), 300);
    QList<int> rowTops;
    qsizetype completedAt = -1;
    qsizetype lastRowAt = -1;
    for (qsizetype i = 0; i < reached.size(); ++i) {
        QWidget* stop = reached[i];
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name).isEmpty())
            << "an unnamed stop: " << stop->metaObject()->className() << " " << stop->objectName().toStdString();
        if (completed->isAncestorOf(stop) && completedAt < 0)
            completedAt = i;
        for (QWidget* up = stop; up; up = up->parentWidget()) {
            if (auto* tableRow = qobject_cast<TaskTableRow*>(up)) {
                rowTops << tableRow->mapTo(page.get(), QPoint(0, 0)).y();
                lastRowAt = i;
                break;
            }
        }
    }
    EXPECT_GE(rowTops.size(), 10);
    EXPECT_TRUE(std::ranges::is_sorted(rowTops)) << testing::PrintToString(std::vector<int>(rowTops.begin(), rowTops.end()));
    EXPECT_GT(completedAt, lastRowAt) << "the section below the rows comes after them";

    // The category tabs above the rows, their chips made as the categories came, come before the rows.
    const qsizetype firstRowAt = std::ranges::find_if(reached, [](QWidget* stop) {
        for (QWidget* up = stop; up; up = up->parentWidget()) {
            if (qobject_cast<TaskTableRow*>(up))
                return true;
        }
        return false;
    }) - reached.begin();
    const QList<QPushButton*> tabs = find<CategoryTabs>()->findChildren<QPushButton*>();
    ASSERT_GE(tabs.size(), 3);
    for (QPushButton* tab : tabs) {
        if (tab->isVisible()) {
            EXPECT_LT(reached.indexOf(tab), firstRowAt) << tab->accessibleName().toStdString() << " comes after the rows";
        }
    }
}

// Tab goes through the page as it reads, in the wide and the narrow layout: the title bar, the filter bar, "Add a new
// task..." above the rows, the rows, what stands below them; also once choosing a category made the field anew.
TEST_F(TaskPageTest, TabGoesThroughThePageAsItStandsOnScreen)
{
    test::LanguageGuard english(Language::English);
    for (const int width : {1000, 500}) {
        SCOPED_TRACE(width);
        show(width);
        for (const std::optional<QString>& category : {std::optional(work), std::optional(life)}) {
            page->state().filter().selectCategory(category);
            settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QWidget* first = test::firstTabStopIn(*page);
            ASSERT_NE(first, nullptr);
            QList<QWidget*> stops{first};
            stops += test::tabChain(*first, 100);
            ASSERT_NE(find<taskui::QuickAddRow>(), nullptr);
            QLineEdit* field = find<taskui::QuickAddRow>()->field();
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(stops.contains(field)) << "Tab does not reach the field";
            test::expectInReadingOrder(stops, *page);
        }
    }
}

// Tab goes on from what shows. After the wheel scrolled the list far from the row holding the focus, Tab goes to the
// first row in view, not on through the row out of sight, and Shift+Tab to the last; a row that Tab reaches at the
// foot of the view, partly hidden, is scrolled into view.
TEST_F(TaskPageTest, TabGoesOnFromTheRowsInViewAndShowsTheRowItReaches)
{
    VirtualRowList* list = showLongList();
    ASSERT_NE(list, nullptr);
    const QRect view = list->viewport()->rect();
    const auto placeOf = [list](const QWidget* row) { return QRect(row->mapTo(list->viewport(), QPoint(0, 0)), row->size()); };
    const auto rowHolding = [](QWidget* widget) -> QWidget* {
        for (QWidget* up = widget; up; up = up->parentWidget())
            if (qobject_cast<TaskTableRow*>(up))
                return up;
        return nullptr;
    };
    const auto rowsInView = [&](const QWidget* besides) {
        QList<QWidget*> rows;
        for (QWidget* row : list->rowWidgets())
            if (row != besides && row->isVisible() && view.intersects(placeOf(row)))
                rows << row;
        std::ranges::sort(rows, {}, [](const QWidget* row) { return row->y(); });
        return rows;
    };

    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
        list->verticalScrollBar()->setValue(0);
        settle();
        QWidget* held = list->rowWidgets().first();
        test::focusInActiveWindow(*held);
        for (int notch = 0; notch < 30; ++notch) {
            const QPointF inside(view.center());
            QWheelEvent wheel(inside, list->viewport()->mapToGlobal(inside), {}, {0, -120}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list->viewport(), &wheel);
        }
        settle();
        ASSERT_FALSE(view.intersects(placeOf(held))) << "the wheel took the focused row out of sight";
        const QList<QWidget*> before = rowsInView(held);
        ASSERT_GE(before.size(), 3);

        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
        settle();
        QWidget* reached = rowHolding(QApplication::focusWidget());
        ASSERT_NE(reached, nullptr);
        EXPECT_EQ(reached, forward ? before.first() : before.last()) << "from the rows in view";
        EXPECT_TRUE(view.contains(placeOf(reached))) << "the row the keys reached shows whole";
    }

    // The rows at an offset that leaves the lowest one partly hidden: Tab from the row above it shows it.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + list->rowWidgets().first()->height() / 2);
    settle();
    const QList<QWidget*> rows = rowsInView(nullptr);
    QWidget* cut = rows.last();
    ASSERT_FALSE(view.contains(placeOf(cut)));
    QWidget* above = rows[rows.size() - 2];
    QToolButton* start = above->findChild<QToolButton*>();
    ASSERT_NE(start, nullptr);
    test::focusInActiveWindow(*start);
    QTest::keyClick(start, Qt::Key_Tab);
    settle();
    ASSERT_EQ(rowHolding(QApplication::focusWidget()), cut);
    EXPECT_TRUE(view.contains(placeOf(cut)));
}

// Page Down takes the focus along: from a row or its Start button that it scrolls out of sight, the focus goes to
// the first row in view, so Space starts a task the user sees.
TEST_F(TaskPageTest, KeysThatScrollTheListTakeTheFocusToARowInView)
{
    VirtualRowList* list = showLongList();
    ASSERT_NE(list, nullptr);
    const auto rowHolding = [](QWidget* widget) -> TaskTableRow* {
        for (QWidget* up = widget; up; up = up->parentWidget())
            if (auto* row = qobject_cast<TaskTableRow*>(up))
                return row;
        return nullptr;
    };
    const auto inView = [list](const QWidget* row) {
        return list->viewport()->rect().intersects(QRect(row->mapTo(list->viewport(), QPoint(0, 0)), row->size()));
    };

    for (const bool onStart : {false, true}) {
        SCOPED_TRACE(onStart ? "Page Down on its Start button" : "Page Down on the row");
        list->verticalScrollBar()->setValue(0);
        settle();
        TaskTableRow* held = rowHolding(list->rowWidgets().first());
        ASSERT_NE(held, nullptr);
        QWidget* focused = onStart ? held->findChild<QToolButton*>() : static_cast<QWidget*>(held);
        ASSERT_NE(focused, nullptr);
        test::focusInActiveWindow(*focused);
        for (int press = 0; press < 40 && QApplication::focusWidget() == focused; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
            settle();
        }
        ASSERT_GT(list->verticalScrollBar()->value(), 0) << "the list did not scroll";
        TaskTableRow* reached = rowHolding(QApplication::focusWidget());
        ASSERT_NE(reached, nullptr);
        EXPECT_NE(reached, held);
        EXPECT_TRUE(inView(reached)) << reached->summary().task.title.toStdString();
    }

    // Back up a page at a time, past rows the list gives to others as they leave the view.
    for (int press = 0; press < 4; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        settle();
        TaskTableRow* reached = rowHolding(QApplication::focusWidget());
        ASSERT_NE(reached, nullptr) << "Page Up " << press + 1;
        EXPECT_TRUE(inView(reached)) << "Page Up " << press + 1;
        EXPECT_TRUE(list->rowWidgets().contains(reached)) << "a row the list no longer shows";
    }
}

// Down and Up go a row at a time, from a row or its Start button to the same control of the next (or previous) row,
// which shows whole: a reader is told of each control reached, and Space acts on what the user sees. From the last
// row, End and then Up go to the row above; at either end the keys stay where they are.
TEST_F(TaskPageTest, DownAndUpGoARowAtATimeToTheSameControlAndShowIt)
{
    for (int i = 0; i < 60; ++i)
        addTask({.title = u"Note %1"_s.arg(i, 2, 10, QChar(u'0')), .parent = work, .createdMinutesAgo = 100 + i});
    struct Case {
        const char* name;
        Language language;
        bool dark;
        int width;
    };
    const Case cases[] = {{"English, light, 1000 px", Language::English, false, 1000},
                          {"Chinese, dark, 1280 px", Language::Chinese, true, 1280}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LanguageGuard language(c.language);
        AppTheme::apply(*qApp, c.dark);
        show(c.width);
        VirtualRowList* list = openList();
        ASSERT_NE(list, nullptr);
        const int count = int(list->rows().size());
        const auto indexHolding = [list, count](const QWidget* focus) {
            for (int i = 0; i < count; ++i)
                if (QWidget* row = list->widgetAt(i); row && focus && (row == focus || row->isAncestorOf(focus)))
                    return i;
            return -1;
        };
        const auto wholeInView = [list](const QWidget* row) {
            return row && list->viewport()->rect().contains(QRect(row->mapTo(list->viewport(), QPoint(0, 0)), row->size()));
        };
        // One press: the focus reaches the same kind of control in row `expected` (none is told where it stays).
        const auto press = [&](Qt::Key key, int expected, const QMetaObject* kind, bool moves) {
            test::FocusRecorder told;
            QTest::keyClick(QApplication::focusWidget(), key);
            settle();
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            ASSERT_EQ(indexHolding(now), expected) << now->metaObject()->className();
            EXPECT_EQ(now->metaObject(), kind) << "another control of the row: " << now->metaObject()->className();
            EXPECT_EQ(told.taken, moves ? QList<QWidget*>{now} : QList<QWidget*>{}) << "what a reader is told";
            EXPECT_TRUE(wholeInView(list->widgetAt(expected))) << "row " << expected;
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(now);
            ASSERT_NE(node, nullptr);
            EXPECT_TRUE(node->state().focused);
            EXPECT_FALSE(node->state().offscreen);
        };
        for (const bool onStart : {false, true}) {
            SCOPED_TRACE(onStart ? "from a Start button" : "from a row");
            list->verticalScrollBar()->setValue(0);
            settle();
            QWidget* first = list->widgetAt(0);
            ASSERT_NE(first, nullptr);
            QWidget* from = onStart ? first->findChild<QToolButton*>() : first;
            ASSERT_NE(from, nullptr);
            test::focusInActiveWindow(*from);
            const QMetaObject* kind = from->metaObject(); // the row is gone once scrolled away
            for (int i = 1; i < count; ++i)
                ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Down, i, kind, true)) << "Down " << i;
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Down, count - 1, kind, false)) << "Down at the end";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
            settle();
            const QMetaObject* reached = QApplication::focusWidget()->metaObject();
            for (int i = count - 2; i >= 0; --i)
                ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Up, i, reached, true)) << "Up to " << i;
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Up, 0, reached, false)) << "Up at the top";
        }
    }
    AppTheme::apply(*qApp, false);
}

// Down and Up from a row's check box keep to the check boxes: a locked task's, which cannot be ticked, is passed
// over; where no row further on has one that can, the keys go to the next row and, from there, back to the check
// boxes. Each press tells a reader of one control, shown, named by its task.
TEST_F(TaskPageTest, DownAndUpFromACheckBoxPassLockedTasksAndKeepToTheCheckBoxes)
{
    test::LanguageGuard english(Language::English);
    addTask({.title = u"Agenda"_s, .parent = work, .createdMinutesAgo = 5});
    addTask({.title = u"Budget"_s, .parent = work, .createdMinutesAgo = 4, .locked = true});
    show(1000);
    TaskTableRow* draftRow = row(u"Draft"_s);
    ASSERT_NE(draftRow, nullptr);
    auto* list = qobject_cast<VirtualRowList*>(draftRow->parentWidget()->parentWidget());
    ASSERT_NE(list, nullptr);
    QList<TaskTableRow*> rows;
    for (int i = 0; i < list->rows().size(); ++i)
        rows << static_cast<TaskTableRow*>(list->widgetAt(i));
    ASSERT_EQ(rows.size(), 4);
    const auto locked = [&](int i) { return rows[i]->summary().task.isLocked; };
    const auto boxOf = [&](int i) { return rows[i]->findChild<QCheckBox*>(); };
    ASSERT_TRUE(locked(0) || locked(3)) << "a locked task at one end"; // Contract or Budget, as the list sorts them
    ASSERT_TRUE(locked(1) || locked(2)) << "and one between";

    // Where one press leads from row `at`, in the check boxes' column: the next row with a box that can be ticked,
    // else the next row itself; none at the end.
    struct Place {
        int row;
        bool onBox;
    };
    const auto pressFrom = [&](int at, bool down) -> std::optional<Place> {
        const int step = down ? 1 : -1;
        for (int i = at + step; i >= 0 && i < rows.size(); i += step)
            if (!locked(i))
                return Place{i, true};
        if (at + step < 0 || at + step >= rows.size())
            return std::nullopt;
        return Place{at + step, false};
    };
    Place at{locked(0) ? 1 : 0, true};
    test::focusInActiveWindow(*boxOf(at.row));
    const auto press = [&](bool down) {
        const std::optional<Place> expected = pressFrom(at.row, down);
        test::FocusRecorder told;
        QTest::keyClick(QApplication::focusWidget(), down ? Qt::Key_Down : Qt::Key_Up);
        settle();
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        if (!expected) {
            EXPECT_TRUE(told.taken.isEmpty()) << "the keys move at the end";
            return;
        }
        at = *expected;
        const QString title = rows[at.row]->summary().task.title;
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(told.taken, QList<QWidget*>{now}) << "what a reader is told";
        EXPECT_TRUE(now == rows[at.row] || rows[at.row]->isAncestorOf(now)) << "in another row";
        EXPECT_EQ(now, at.onBox ? static_cast<QWidget*>(boxOf(at.row)) : rows[at.row]);
        EXPECT_TRUE(now->isVisible() && !now->size().isEmpty());
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(now);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text(QAccessible::Name), title);
        EXPECT_EQ(node->role(), at.onBox ? QAccessible::CheckBox : QAccessible::ListItem);
        EXPECT_TRUE(node->state().focused);
    };
    for (const bool down : {true, true, true, false, false, false, false, true, true}) {
        SCOPED_TRACE(down ? "Down" : "Up");
        ASSERT_NO_FATAL_FAILURE(press(down));
    }
}

// On the board, each column's category choice comes before its cards in the Tab order, as it stands above them, and
// keeps that place when it is made again (in another language): Tab goes column by column, each top to bottom.
TEST_F(TaskPageTest, TabReachesEachColumnsCategoryChoiceBeforeItsCards)
{
    test::LanguageGuard english(Language::English);
    TaskKanbanView* board = showFilledBoard();
    ASSERT_NE(board, nullptr);
    for (const Language language : {Language::English, Language::Chinese}) {
        SCOPED_TRACE(language == Language::English ? "English" : "Chinese");
        if (language == Language::Chinese) {
            test::switchLanguage(*page, language);
            settle();
        }
        QList<KanbanColumn*> columns = board->columns();
        std::ranges::sort(columns, {}, [](const KanbanColumn* column) { return column->x(); });
        QWidget* first = columns.first()->dropdown()->box();
        QList<QWidget*> chain{first};
        chain += test::tabChain(*first, 80);
        qsizetype before = -1; // where the column before ends
        for (KanbanColumn* column : std::as_const(columns)) {
            QList<QWidget*> stops;
            for (QWidget* stop : std::as_const(chain))
                if (column->isAncestorOf(stop))
                    stops << stop;
            ASSERT_GE(stops.size(), 3);
            EXPECT_EQ(stops.first(), column->dropdown()->box()) << "the cards come before their column's category";
            test::expectInReadingOrder(stops, *column);
            EXPECT_GT(chain.indexOf(stops.first()), before) << "a column's stops among those of the one before";
            before = chain.indexOf(stops.last());
        }
    }
}

// A reader going through the board with Tab hears each column's add field by its column, in either language, and
// meets the cards round the controls as groups named by their tasks, never as windows of their own.
TEST_F(TaskPageTest, TheBoardsAddFieldsNameTheirColumnsAndItsCardsAreGroups)
{
    TaskKanbanView* board = showFilledBoard();
    ASSERT_NE(board, nullptr);
    struct Case {
        Language language;
        QStringList fields; // as the columns stand
    };
    const Case cases[] = {{Language::English, {u"Add task to Work..."_s, u"Add task to Life..."_s}},
                          {Language::Chinese, {u"添加任务到 Work..."_s, u"添加任务到 Life..."_s}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language == Language::English ? "English" : "Chinese");
        test::LanguageGuard language(c.language);
        test::switchLanguage(*page, c.language);
        settle();
        QList<KanbanColumn*> columns = board->columns();
        std::ranges::sort(columns, {}, [](const KanbanColumn* column) { return column->x(); });
        QStringList fields;
        QStringList cards;
        for (const test::NamedStop& stop : test::namedTabStops(*columns.first(), 40)) {
            if (!board->isAncestorOf(stop.stop))
                break;
            if (qobject_cast<QLineEdit*>(stop.stop))
                fields << stop.name;
            for (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(stop.stop)->parent();
                 node && node->object() != page.get(); node = node->parent()) {
                EXPECT_NE(node->role(), QAccessible::Border) << "a window round " << stop.name.toStdString();
                EXPECT_NE(node->role(), QAccessible::Window) << "a window round " << stop.name.toStdString();
                if (qobject_cast<DraggableTaskCard*>(node->object())) {
                    EXPECT_TRUE(node->role() == QAccessible::Grouping || node->role() == QAccessible::ListItem);
                    if (!cards.contains(node->text(QAccessible::Name)))
                        cards << node->text(QAccessible::Name);
                }
            }
        }
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(cards, (QStringList{u"Contract"_s, u"Draft"_s, u"Plan"_s})) << "the cards, named by their tasks";
    }
}

// Every row of the table, card of the board and row of the narrow list has its Start button (and a narrow row its
// swipe actions), alike on screen: a screen reader hears which task each acts on.
TEST_F(TaskPageTest, EachRowsButtonsNameTheTaskTheyActOn)
{
    test::LanguageGuard english(Language::English);
    struct Case {
        const char* name;
        int width;
        bool board;
        QStringList draft; // the names in Draft's row: its stops, then its swipe actions
    };
    const Case cases[] = {
        {"the table", 1000, false, {u"Draft"_s, u"Start Draft"_s}},
        {"the board", 1000, true, {u"Draft"_s, u"Start Draft"_s}},
        {"the narrow list", 500, false,
         {u"Start Draft"_s, u"Complete Draft"_s, u"Edit Draft"_s, u"Delete Draft"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.width);
        if (c.board) {
            page->viewToggle()->click();
            settle();
        }
        QList<std::pair<QWidget*, QString>> rows; // with their tasks' titles
        if (c.board) {
            for (KanbanColumn* column : find<TaskKanbanView>()->columns())
                for (DraggableTaskCard* card : column->cards())
                    rows.append({card, card->summary().task.title});
        } else if (c.width < 600) {
            for (SwipeRevealRow* row : find<MobileTaskList>()->rows())
                rows.append({row, row->front()->accessibleName()});
        } else {
            for (TaskTableRow* row : find<TaskTableView>()->rows())
                rows.append({row, row->summary().task.title});
        }
        ASSERT_GE(rows.size(), 2);
        QStringList names;
        for (const auto& [row, title] : std::as_const(rows)) {
            QStringList named = test::stopNamesIn(*row);
            if (auto* swipe = qobject_cast<SwipeRevealRow*>(row)) {
                for (QWidget* action : swipe->actionButtons())
                    named << QAccessible::queryAccessibleInterface(action)->text(QAccessible::Name);
            }
            if (title == u"Draft"_s)
                EXPECT_EQ(named, c.draft);
            names += named;
        }
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(u", "_s).toStdString();
    }
}

// End and Home go to the last and the first open task, from a row or from its Start button: the row shows whole and
// holds the focus, wherever the list stood.
TEST_F(TaskPageTest, EndAndHomeTakeTheFocusToTheLastAndFirstRow)
{
    VirtualRowList* list = showLongList();
    ASSERT_NE(list, nullptr);
    const auto wholeInView = [list](const QWidget* row) {
        return list->viewport()->rect().contains(QRect(row->mapTo(list->viewport(), QPoint(0, 0)), row->size()));
    };
    struct Case {
        const char* name;
        Qt::Key key;
        bool fromStart; // the row's Start button has the focus, else the row
        int scrolledTo; // the list's offset before, in pages
        const char16_t* reached;
    };
    const Case cases[] = {
        {"End on the first row", Qt::Key_End, false, 0, u"Note 59"},
        {"End on a Start button in the middle", Qt::Key_End, true, 3, u"Note 59"},
        {"Home on the last row", Qt::Key_Home, false, 99, u"Contract"},
        {"Home on a Start button in the middle", Qt::Key_Home, true, 3, u"Contract"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(std::min(bar->maximum(), c.scrolledTo * bar->pageStep()));
        settle();
        QList<QWidget*> rows;
        for (QWidget* row : list->rowWidgets())
            if (wholeInView(row))
                rows << row;
        ASSERT_FALSE(rows.isEmpty());
        QWidget* from = c.key == Qt::Key_End ? rows.first() : rows.last();
        if (c.fromStart)
            from = from->findChild<QToolButton*>();
        ASSERT_NE(from, nullptr);
        test::focusInActiveWindow(*from);
        QTest::keyClick(from, c.key);
        settle();
        auto* reached = qobject_cast<TaskTableRow*>(QApplication::focusWidget());
        ASSERT_NE(reached, nullptr) << "the focus is on no row";
        EXPECT_EQ(reached->summary().task.title, QString::fromUtf16(c.reached));
        EXPECT_TRUE(wholeInView(reached));
    }
}

TEST_F(TaskPageTest, AFailedLoadOffersRetryAndRetryShowsTheTasks)
{
    test::LanguageGuard english(Language::English);
    for (const int width : {1000, 400}) {
        show(width);
        execute(u"ALTER TABLE tasks RENAME TO tasks_away"_s);
        page->state().taskList().invalidate();
        settle();
        auto* body = find<PageStateView>();
        ASSERT_NE(body, nullptr) << width << " px";
        EXPECT_EQ(body->state(), PageStateView::State::Error) << width << " px";
        EXPECT_EQ(body->errorText()->text(), u"Operation failed, please try again"_s);
        ASSERT_TRUE(body->retryButton()->isVisibleTo(page.get())) << width << " px";

        execute(u"ALTER TABLE tasks_away RENAME TO tasks"_s);
        body->retryButton()->click();
        settle();
        EXPECT_EQ(body->state(), PageStateView::State::Data) << width << " px";
        EXPECT_TRUE(pageTitles().contains(u"Draft"_s)) << width << " px";
        const bool rowShown = width == 1000 ? !tableTitles().isEmpty() : !find<MobileTaskList>()->rows().isEmpty();
        EXPECT_TRUE(rowShown) << width << " px";
    }
}

// Switching between the table and the board shows the view made before instead of building it again: the filter
// bar, the table and the board are the same widgets, and a half-typed task in a column is still there.
TEST_F(TaskPageTest, SwitchingViewsBackAndForthKeepsTheViewsAndWhatWasTyped)
{
    show();
    const QPointer<DesktopFilterBar> filterBar = find<DesktopFilterBar>();
    const QPointer<TaskTableView> table = find<TaskTableView>();
    ASSERT_NE(table, nullptr);
    page->viewToggle()->click();
    settle();
    const QPointer<TaskKanbanView> board = find<TaskKanbanView>();
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(board->columns().isEmpty());
    board->columns().first()->addField()->setText(u"Half typed"_s);

    page->viewToggle()->click();
    settle();
    EXPECT_EQ(find<TaskTableView>(), table.data());
    EXPECT_EQ(find<TaskKanbanView>(), nullptr) << "the board is hidden under the table";
    page->viewToggle()->click();
    settle();
    ASSERT_EQ(find<TaskKanbanView>(), board.data());
    EXPECT_EQ(board->columns().first()->addField()->text(), u"Half typed"_s);
    EXPECT_EQ(find<DesktopFilterBar>(), filterBar.data());
}

// Coming back to Tasks or to Home shows at once what they showed when they were left, while they read the store
// again, instead of a spinner or an empty table until the same data are there.
TEST_F(TaskPageTest, ARevisitedPageShowsItsLastDataWhileItLoadsAgain)
{
    test::TestAppContext app(clock(), worker(), dataPath());
    AppShell shell;
    showTasksInShell(shell, app, QSize(1200, 800));
    settle();
    const auto tasksShown = [&shell] {
        QStringList titles;
        for (PageStateView* view : shell.currentPage()->findChildren<PageStateView*>())
            if (view->isVisibleTo(shell.currentPage()) && view->state() == PageStateView::State::Loading)
                titles.append(u"(loading)"_s);
        for (TaskTableRow* row : shell.currentPage()->findChildren<TaskTableRow*>())
            if (row->isVisibleTo(shell.currentPage()))
                titles.append(row->summary().task.title);
        auto* bar = shell.currentPage()->findChild<DesktopFilterBar*>();
        if (!bar || !bar->tabs()->isVisibleTo(bar))
            titles.append(u"(no tabs)"_s);
        return titles;
    };
    const auto homeState = [&shell] {
        auto* view = shell.currentPage()->findChild<PageStateView*>(QString(), Qt::FindDirectChildrenOnly);
        return view ? view->state() : PageStateView::State::Error;
    };
    const QStringList titles = tasksShown();
    ASSERT_FALSE(titles.isEmpty());
    ASSERT_FALSE(titles.contains(u"(loading)"_s));
    shell.selectDestination(int(ShellPage::Home));
    settle();
    ASSERT_EQ(homeState(), PageStateView::State::Data);

    for (int visit = 0; visit < 2; ++visit) {
        shell.selectDestination(int(ShellPage::Tasks));
        EXPECT_EQ(tasksShown(), titles) << "at once, visit " << visit;
        settle();
        EXPECT_EQ(tasksShown(), titles) << "loaded, visit " << visit;
        shell.selectDestination(int(ShellPage::Home));
        EXPECT_EQ(homeState(), PageStateView::State::Data) << "at once, visit " << visit;
        settle();
        EXPECT_EQ(homeState(), PageStateView::State::Data) << "loaded, visit " << visit;
    }
}

// The board, chosen on a revisit before its rows have loaded again, shows the cards of the last visit meanwhile.
TEST_F(TaskPageTest, TheBoardOfARevisitedPageShowsTheLastCardsWhileItLoadsAgain)
{
    test::TestAppContext app(clock(), worker(), dataPath());
    AppShell shell;
    showTasksInShell(shell, app, QSize(1200, 800));
    settle();
    const auto toBoard = [&shell] { qobject_cast<AdaptiveTaskPage*>(shell.currentPage())->viewToggle()->click(); };
    const auto cardsShown = [&shell] {
        QStringList titles;
        for (KanbanColumn* column : shell.currentPage()->findChildren<KanbanColumn*>())
            if (column->isVisibleTo(shell.currentPage()))
                for (DraggableTaskCard* card : column->cards())
                    titles.append(card->summary().task.title);
        titles.sort();
        return titles;
    };
    toBoard();
    settle();
    const QStringList cards = cardsShown();
    ASSERT_FALSE(cards.isEmpty());
    shell.selectDestination(int(ShellPage::Home));
    settle();

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto hold = [released](SqliteService&) { released.wait(); };
    spawn(worker().run(std::move(hold)), u"test_hold_worker"_s); // the page's loads wait behind it
    shell.selectDestination(int(ShellPage::Tasks));
    toBoard();
    for (int turn = 0; turn < 20; ++turn) // the board fills a column per turn
        QApplication::processEvents();
    EXPECT_EQ(cardsShown(), cards) << "while the rows load again";
    release.set_value();
    settle();
    EXPECT_EQ(cardsShown(), cards) << "loaded";
}

TEST_F(TaskPageTest, LeavingTheTabDropsTheFilterAndViewButKeepsTheKanbanColumns)
{
    test::TestAppContext app(clock(), worker(), dataPath());
    AppShell shell;
    showTasksInShell(shell, app, QSize(1200, 800));
    auto* tasks = qobject_cast<AdaptiveTaskPage*>(shell.currentPage());
    ASSERT_NE(tasks, nullptr);
    tasks->state().filter().setSearch(u"dra"_s);
    tasks->viewToggle()->click();
    settle();
    const QStringList columns = ColumnCategory::processSlot().columns;
    EXPECT_EQ(columns.size(), 2);

    shell.selectDestination(int(ShellPage::Home));
    shell.selectDestination(int(ShellPage::Tasks));
    tasks = qobject_cast<AdaptiveTaskPage*>(shell.currentPage());
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->state().filter().state(), TaskFilterState{});
    EXPECT_EQ(tasks->state().viewMode().mode(), TaskViewMode::Table);
    EXPECT_EQ(ColumnCategory::processSlot().columns, columns);
}

} // namespace
} // namespace orvane

namespace orvane {
namespace {

// With 60 open tasks in Work, the table keeps its place through whatever reloads or restyles it: the scroll
// position, the focused row, the quick-add row's half-typed text (the same field, still focused where it was) and
// the search field with its text.
// A user without categories generates the defaults with the keys, in the table and on the board: the keys go from
// the button, which goes, to one control of the page, and to nothing in between, which a reader would announce.
class TasksWithoutCategories : public test::TasksFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(TasksWithoutCategories, GeneratingTheDefaultsLeavesTheKeysOnOneControlOfThePage)
{
    ColumnCategory::processSlot() = {};
    AdaptiveTaskPage page(worker(), clock(), bus());
    page.resize(1000, 700);
    page.show();
    const auto settle = [this] {
        for (int i = 0; i < 5; ++i) {
            deliverChanges();
            QApplication::processEvents();
        }
    };
    settle();
    if (GetParam()) {
        page.viewToggle()->click();
        settle();
    }
    QPushButton* generate = nullptr;
    for (QPushButton* button : page.findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == u"Generate Default Categories"_s)
            generate = button;
    ASSERT_NE(generate, nullptr);
    test::focusInActiveWindow(*generate);
    test::KeysReached reached;

    QTest::keyClick(generate, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        deliverChanges();
        const auto& categories = page.state().categories().state();
        auto* board = page.findChild<TaskKanbanView*>();
        return categories.hasValue() && !categories.value()->isEmpty()
            && (!GetParam() || (board && !board->columns().isEmpty()));
    }, 5000));
    settle();
    const QList<QWidget*> controls = reached.controls();
    ASSERT_EQ(controls.size(), 1) << reached.names();
    QWidget* control = controls.first();
    ASSERT_TRUE(control);
    EXPECT_EQ(QApplication::focusWidget(), control);
    EXPECT_TRUE(control->isVisible() && !control->size().isEmpty() && page.isAncestorOf(control)) << reached.names();
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << reached.names();
    if (GetParam()) { // the board's first control, above the first column's add field
        QList<KanbanColumn*> columns = page.findChild<TaskKanbanView*>()->columns();
        std::ranges::sort(columns, {}, [](const KanbanColumn* column) { return column->x(); });
        ASSERT_NE(columns.first()->dropdown(), nullptr);
        EXPECT_EQ(control, columns.first()->dropdown()->box()) << reached.names();
        EXPECT_EQ(node->role(), QAccessible::ComboBox);

        // A task that comes into the column (from a sync, say) changes its count: the keys stay on the choice.
        reached.clear();
        addTask({.title = u"From elsewhere"_s, .parent = columns.first()->categoryId()});
        bus().publish({u"tasks"_s}, ChangeOrigin::Remote); // as a sync tells what it merged
        ASSERT_TRUE(QTest::qWaitFor([&] {
            deliverChanges();
            return page.state().counts().state().hasValue()
                && page.state().counts().countFor(columns.first()->categoryId()) == 1;
        }, 5000));
        settle();
        EXPECT_TRUE(reached.controls().isEmpty()) << reached.names();
        EXPECT_EQ(QApplication::focusWidget(), control);
        EXPECT_EQ(columns.first()->dropdown()->box()->currentText(), page.state().categories().state().value()->first().title);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, TasksWithoutCategories, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "board" : "table"; });

struct KeepPlaceCase {
    const char* name;
    std::function<void(TaskPageTest&)> act;
};

class TableKeepsItsPlace : public TaskPageTest, public ::testing::WithParamInterface<KeepPlaceCase> {
public:
    void TearDown() override
    {
        AppTheme::apply(*qApp, false);
        language.reset();
        TaskPageTest::TearDown();
    }
    std::optional<test::LanguageGuard> language;
};

TEST_P(TableKeepsItsPlace, ThroughReloadsSyncsStartsThemesAndLanguages)
{
    for (int i = 1; i <= 60; ++i)
        addTask({.title = u"Task %1"_s.arg(i), .parent = work, .createdMinutesAgo = 100 + i});
    show();
    page->state().filter().selectCategory(work);
    QLineEdit* search = find<DesktopFilterBar>()->search();
    search->setText(u"Task"_s); // every title holds it
    settle();
    auto* table = find<TaskTableView>();
    ASSERT_NE(table, nullptr);
    QLineEdit* field = table->quickAddRow()->field();
    ASSERT_NE(field, nullptr);
    field->setText(u"Half typ"_s);
    QScrollBar* bar = table->openList()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 600);
    bar->setValue(bar->maximum() - 200); // near the end, with room for the completed section to come and go
    settle();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    TaskTableRow* focused = table->rows()[2];
    const QString focusedTitle = focused->summary().task.title;
    focused->setFocus();
    const int scrolled = bar->value();

    GetParam().act(*this);
    settle();

    const bool newSearch = std::string(GetParam().name) == "SearchKeystroke";
    EXPECT_EQ(bar->value(), newSearch ? 0 : scrolled) << "a new search shows its first matches";
    auto* focusedRow = qobject_cast<TaskTableRow*>(QApplication::focusWidget());
    ASSERT_NE(focusedRow, nullptr);
    EXPECT_EQ(focusedRow->summary().task.title, focusedTitle);
    EXPECT_EQ(table->quickAddRow()->field(), field);
    EXPECT_EQ(field->text(), u"Half typ"_s);
    EXPECT_EQ(find<TaskTableView>(), table);
    EXPECT_EQ(find<DesktopFilterBar>()->search(), search);
    EXPECT_EQ(search->text(), page->state().filter().state().searchQuery);
    if (!newSearch) {
        EXPECT_EQ(search->text(), u"Task"_s);
    }
}

void sendLanguageChange(QWidget& root)
{
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&root, &change);
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        QEvent childChange(QEvent::LanguageChange);
        QCoreApplication::sendEvent(widget, &childChange);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableKeepsItsPlace,
    ::testing::Values(
        KeepPlaceCase{"Reload", [](TaskPageTest& t) { t.page->state().taskList().invalidate(); }},
        KeepPlaceCase{"SyncedSessionsOfARunningTask",
                      [](TaskPageTest& t) {
                          t.store().tasks().startTask(t.draft);
                          t.bus().notifyTable(u"task_sessions"_s);
                          t.clock().advance(ChangeBus::kBatchDelayMs);
                      }},
        KeepPlaceCase{"StartOnTheLastTask",
                      [](TaskPageTest& t) {
                          QWidget* last = t.find<TaskTableView>()->openList()->rowWidgets().last();
                          QList<QToolButton*> buttons = last->findChildren<QToolButton*>();
                          ASSERT_FALSE(buttons.isEmpty());
                          EXPECT_EQ(buttons.last()->toolTip(), plainTooltip(u"Start"_s));
                          buttons.last()->click();
                      }},
        KeepPlaceCase{"SearchKeystroke",
                      [](TaskPageTest& t) { t.page->state().filter().setSearch(u"t"_s); }}, // every title has a t
        KeepPlaceCase{"DarkTheme", [](TaskPageTest&) { AppTheme::apply(*qApp, true); }},
        KeepPlaceCase{"Chinese",
                      [](TaskPageTest& t) {
                          static_cast<TableKeepsItsPlace&>(t).language.emplace(Language::Chinese);
                          sendLanguageChange(*t.page);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// The board too: a theme or language switch restyles and relabels its columns in place, so a column's scroll
// position and its add field's half-typed text (still focused) survive.
using KanbanKeepsItsPlace = TableKeepsItsPlace;

TEST_P(KanbanKeepsItsPlace, ThroughThemesAndLanguages)
{
    for (int i = 1; i <= 60; ++i)
        addTask({.title = u"Task %1"_s.arg(i), .parent = work, .createdMinutesAgo = 100 + i});
    show();
    page->viewToggle()->click();
    settle();
    auto* board = find<TaskKanbanView>();
    ASSERT_NE(board, nullptr);
    const QList<KanbanColumn*> columns = board->columns();
    KanbanColumn* column = columns.first()->categoryId() == work ? columns.first() : columns.last();
    ASSERT_EQ(column->categoryId(), work);
    QScrollBar* bar = column->list()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 600);
    bar->setValue(bar->maximum() / 2);
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    QLineEdit* field = column->addField();
    field->setText(u"Half typ"_s);
    field->setFocus();
    const int scrolled = bar->value();
    const QString placeholder = field->placeholderText();
    const QString toggle = page->viewToggle()->accessibleName();

    GetParam().act(*this);
    settle();

    EXPECT_EQ(find<TaskKanbanView>(), board);
    EXPECT_EQ(board->columns(), columns);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_FALSE(column->cards().isEmpty());
    EXPECT_EQ(column->addField(), field);
    EXPECT_EQ(field->text(), u"Half typ"_s);
    EXPECT_EQ(QApplication::focusWidget(), field);
    const bool relabelled = std::string(GetParam().name) == "Chinese";
    EXPECT_EQ(field->placeholderText() != placeholder, relabelled);
    EXPECT_EQ(page->viewToggle()->accessibleName() != toggle, relabelled);
}

const std::vector<KeepPlaceCase> kThemeAndLanguage{
    {"DarkTheme", [](TaskPageTest&) { AppTheme::apply(*qApp, true); }},
    {"Chinese",
     [](TaskPageTest& t) {
         static_cast<TableKeepsItsPlace&>(t).language.emplace(Language::Chinese);
         sendLanguageChange(*t.page);
     }}};

INSTANTIATE_TEST_SUITE_P(
    Cases, KanbanKeepsItsPlace, ::testing::ValuesIn(kThemeAndLanguage),
    [](const auto& info) { return std::string(info.param.name); });

// The narrow list too: a theme or language switch keeps the list and its scroll position, the focused card, the
// search text and the quick-add row's half-typed text, and relabels what it shows.
using NarrowListKeepsItsPlace = TableKeepsItsPlace;

TEST_P(NarrowListKeepsItsPlace, ThroughThemesAndLanguages)
{
    for (int i = 1; i <= 60; ++i)
        addTask({.title = u"Task %1"_s.arg(i), .parent = work, .createdMinutesAgo = 100 + i});
    show(500);
    page->state().filter().selectCategory(work);
    QLineEdit* search = find<MobileFilterBar>()->search();
    search->setText(u"Task"_s);
    settle();
    auto* list = find<MobileTaskList>();
    ASSERT_NE(list, nullptr);
    QLineEdit* field = list->quickAddRow()->field();
    ASSERT_NE(field, nullptr);
    field->setText(u"Half typ"_s);
    QScrollBar* bar = list->list()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 600);
    bar->setValue(bar->maximum() / 2);
    settle();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    SwipeRevealRow* focused = list->rows()[2];
    focused->setFocus();
    const QString focusedName = focused->front()->accessibleName();
    const int scrolled = bar->value();

    GetParam().act(*this);
    settle();
    QApplication::processEvents(); // the cards remade for a language go at the next turn

    EXPECT_EQ(find<MobileTaskList>(), list);
    EXPECT_EQ(bar->value(), scrolled);
    auto* focusedRow = qobject_cast<SwipeRevealRow*>(QApplication::focusWidget());
    ASSERT_NE(focusedRow, nullptr);
    EXPECT_EQ(focusedRow->front()->accessibleName(), focusedName);
    EXPECT_EQ(list->quickAddRow()->field(), field);
    EXPECT_EQ(field->text(), u"Half typ"_s);
    EXPECT_EQ(find<MobileFilterBar>()->search(), search);
    EXPECT_EQ(search->text(), u"Task"_s);
    const bool chinese = std::string(GetParam().name) == "Chinese";
    EXPECT_EQ(search->placeholderText() == u"Search tasks..."_s, !chinese);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NarrowListKeepsItsPlace, ::testing::ValuesIn(kThemeAndLanguage),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
