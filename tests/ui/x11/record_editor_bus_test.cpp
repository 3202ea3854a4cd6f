#include "accessibility_bus.h"
#include "ui/settings_data/data_cleaner_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

namespace orvane::test {
namespace {

using RecordEditorOnTheBus = DataCleanerTest;

bool showing(const QAccessibleInterface& node)
{
    return !node.state().invisible && !node.state().offscreen;
}

// With a screen reader connected, a record is one list item named by its time, application, title and type; its
// columns and edit button lie inside it on screen; through the row and the button a screen reader does what a
// click on them does, and the type editor it opens is a named dialog.
TEST_F(RecordEditorOnTheBus, ScreenReadersReadEachRecordAndActOnItAsAClickDoes)
{
    if (!runsOnAccessibilityBus())
        return;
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
    EXPECT_TRUE(showing(*row));

    QStringList cells;
    for (int i = 0; i < row->childCount(); ++i) {
        QAccessibleInterface* cell = row->child(i);
        EXPECT_EQ(cell->parent(), row);
        EXPECT_FALSE(cell->rect().isEmpty()) << i;
        EXPECT_TRUE(row->rect().contains(cell->rect())) << i;
        EXPECT_TRUE(showing(*cell)) << i;
        cells << cell->text(QAccessible::Name);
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
    auto* form = qobject_cast<CategoryEditForm*>(cancel->parentWidget());
    ASSERT_NE(form, nullptr);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(form->parentWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), u"Edit Category"_s);
    EXPECT_TRUE(row->actionInterface()->actionNames().isEmpty()) << "the dialog is modal";
    cancel->click();

    window.resize(500, 700); // on a card, a click on the title line opens its details
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->showsTable(); }, 30000));
    EXPECT_TRUE(row->state().expandable);
    row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(editor->delegate().isExpanded(codeId));
    EXPECT_TRUE(row->state().expanded);
}

} // namespace
} // namespace orvane::test
