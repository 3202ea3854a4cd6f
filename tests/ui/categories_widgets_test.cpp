#include "settings_widgets_fixture.h"
#include "keyboard_probe.h"
#include "language_guard.h"

#include "ui/kit/plain_tooltip.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/pages/settings/apps/tracking_rules_state.h"
#include "ui/pages/settings/categories/category_screen.h"
#include "ui/pages/settings/categories/color_picker.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::settings {
namespace {

class CategoriesWidgets : public test::SettingsWidgetsFixture {
protected:
    CategoryScreen* open(CategoryScreen::Kind kind)
    {
        auto* screen = new CategoryScreen(TrackingRulesState::of(context()), kind, Presentation::Dialog);
        Overlay::open(window.get(), screen, {.maxWidth = 600});
        settle();
        return screen;
    }
    std::optional<UsageType> stored(const QString& id)
    {
        for (const UsageType& type : store().usageTypes().getAll())
            if (type.id == id)
                return type;
        return std::nullopt;
    }
};

TEST_F(CategoriesWidgets, ManagerAddsRefusesDuplicatesAndKeepsDescriptions)
{
    CategoryScreen* manager = open(CategoryScreen::Kind::Manager);
    ASSERT_FALSE(manager->shownCategories().isEmpty());
    const UsageType work = manager->shownCategories().first();
    EXPECT_NE(work.id, u"default"_s); // no synthetic entry here

    manager->addOrEdit(std::nullopt);
    auto* form = overlayContent<CategoryForm>();
    ASSERT_TRUE(form);
    form->nameField()->setText(u" "_s + work.label + u" "_s);
    form->saveButton()->click();
    settle();
    EXPECT_FALSE(Overlay::containing(form)->isFinished());
    EXPECT_TRUE(snack().contains(u"already exists"_s));
    EXPECT_EQ(stored(work.id)->description, work.description);

    clearSnacks();
    form->nameField()->setText(u"Deep Work"_s);
    form->descriptionField()->setPlainText(u"  Focus time "_s);
    form->picker()->swatch(u"#10B981"_s)->click();
    form->saveButton()->click();
    settle();
    ASSERT_TRUE(stored(u"deep_work"_s));
    EXPECT_EQ(stored(u"deep_work"_s)->description, u"Focus time"_s);
    EXPECT_EQ(stored(u"deep_work"_s)->color, u"#10B981"_s);

    // Editing changes colour and description only.
    manager->addOrEdit(work);
    form = overlayContent<CategoryForm>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->nameField()->isEnabled());
    form->picker()->swatch(u"#EC4899"_s)->click();
    form->saveButton()->click();
    settle();
    EXPECT_EQ(stored(work.id)->color, u"#EC4899"_s);
    EXPECT_EQ(stored(work.id)->description, work.description);
    EXPECT_EQ(stored(work.id)->createdAt, work.createdAt);
}

// A screen reader names each colour of the form for what it looks like, in the language shown, and says which one
// is chosen.
TEST_F(CategoriesWidgets, TheColoursAreNamedForWhatTheyLookLikeInEachLanguage)
{
    test::LanguageGuard english(Language::English);
    CategoryScreen* manager = open(CategoryScreen::Kind::Manager);
    manager->addOrEdit(std::nullopt);
    auto* form = overlayContent<CategoryForm>();
    ASSERT_TRUE(form);
    form->picker()->swatch(u"#3B82F6"_s)->click();
    const QStringList colours{u"#EF4444"_s, u"#F97316"_s, u"#F59E0B"_s, u"#10B981"_s, u"#06B6D4"_s,
                              u"#3B82F6"_s, u"#6366F1"_s, u"#8B5CF6"_s, u"#EC4899"_s, u"#64748B"_s};
    const auto spoken = [&] {
        QStringList names;
        for (const QString& colour : colours) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(form->picker()->swatch(colour));
            names << node->text(QAccessible::Name) + (node->state().checked ? u" (chosen)"_s : QString());
        }
        return names;
    };
    EXPECT_EQ(spoken(), (QStringList{u"Red"_s, u"Orange"_s, u"Amber"_s, u"Green"_s, u"Cyan"_s, u"Blue (chosen)"_s,
                                     u"Indigo"_s, u"Violet"_s, u"Pink"_s, u"Gray"_s}));
    test::switchLanguage(*window, Language::Chinese);
    EXPECT_EQ(spoken(), (QStringList{u"红色"_s, u"橙色"_s, u"琥珀色"_s, u"绿色"_s, u"青色"_s, u"蓝色 (chosen)"_s,
                                     u"靛蓝色"_s, u"紫色"_s, u"粉色"_s, u"灰色"_s}));
}

TEST_F(CategoriesWidgets, EditorDeletesWithMigrationAndOffersItForEveryRow)
{
    CategoryScreen* editor = open(CategoryScreen::Kind::Editor);
    const QList<UsageType> shown = editor->shownCategories();
    ASSERT_EQ(shown.first().id, u"default"_s);
    // Rows are made as they are scrolled to: walk the list and note each row that offers Delete.
    auto* list = editor->listContent()->findChild<VirtualRowList*>();
    auto* page = qobject_cast<QScrollArea*>(editor->listContent()->parentWidget()->parentWidget());
    ASSERT_TRUE(list && page);
    QScrollBar* bar = page->verticalScrollBar();
    QSet<QString> deletable;
    for (int offset = 0;; offset += bar->pageStep()) {
        bar->setValue(offset);
        for (const VirtualRowList::Row& row : list->rows()) {
            const QWidget* widget = list->widgetFor(row.key);
            for (const QAbstractButton* b : widget ? widget->findChildren<QAbstractButton*>() : QList<QAbstractButton*>{})
                if (b->toolTip() == plainTooltip(u"Delete Category"_s))
                    deletable.insert(row.key);
        }
        if (offset >= bar->maximum())
            break;
    }
    EXPECT_EQ(deletable.size(), shown.size()); // the synthetic "default" too
    bar->setValue(0);

    const UsageType victim = shown.at(1);
    use(u"code"_s, 600);
    execute(u"UPDATE usage_events SET type = ?"_s, {victim.id});
    editor->remove(victim);
    auto* form = overlayContent<DeleteCategoryForm>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->migrateBox());
    EXPECT_TRUE(form->migrateBox()->isChecked());
    EXPECT_FALSE(form->deleteButton()->isEnabled()); // no target yet
    // ...and it looks it: grey, not a paler red.
    const auto fillOf = [&] { return QColor(form->deleteButton()->grab().toImage().pixel(6, 18)); };
    EXPECT_LT(std::abs(fillOf().red() - fillOf().blue()), 20) << fillOf().name().toStdString();
    form->targetBox()->setCurrentIndex(0); // the synthetic "default" is a target
    EXPECT_TRUE(form->deleteButton()->isEnabled());
    EXPECT_GT(fillOf().red() - fillOf().blue(), 80) << fillOf().name().toStdString();
    form->deleteButton()->click();
    settle();
    EXPECT_FALSE(stored(victim.id));
    EXPECT_EQ(count(u"usage_events"_s, u"type = 'default'"_s), 1);
    EXPECT_EQ(snack(), u"Category deleted, records migrated to default"_s);
    EXPECT_EQ(editor->shownCategories().size(), shown.size() - 1); // reloaded at once
}

// Every row of the manager and of the editor has its Edit (and Delete) button: a screen reader hears which category
// each acts on.
TEST_F(CategoriesWidgets, EachRowsButtonsNameTheCategoryTheyActOn)
{
    for (const CategoryScreen::Kind kind : {CategoryScreen::Kind::Manager, CategoryScreen::Kind::Editor}) {
        CategoryScreen* screen = open(kind);
        QHash<QString, QString> labels;
        for (const UsageType& type : screen->shownCategories())
            labels.insert(type.id, type.label);
        QStringList names;
        for (QFrame* row : screen->listContent()->findChildren<QFrame*>(u"categoryRow"_s)) {
            if (!row->isVisibleTo(screen))
                continue;
            const QString label = labels.value(row->property("categoryId").toString());
            const QStringList stops = test::stopNamesIn(*row);
            EXPECT_FALSE(stops.isEmpty()) << label.toStdString();
            for (const QString& name : stops)
                EXPECT_TRUE(name.endsWith(u' ' + label)) << name.toStdString();
            names += stops;
        }
        EXPECT_GE(names.size(), 2);
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(u", "_s).toStdString();
        Overlay::containing(screen)->finish();
        settle();
    }
}

TEST_F(CategoriesWidgets, TheOnlyCategoryIsDeletedWithAWarningAndNoChoice)
{
    UsageType only;
    only.id = u"default"_s;
    only.label = u"default"_s;
    for (const UsageType& type : store().usageTypes().getAll())
        store().usageTypes().deleteType(type.id);
    store().usageTypes().upsert(only);
    TrackingRulesState::of(context()).invalidate();
    waitForStoreJobs();
    DeleteCategoryForm form(TrackingRulesState::of(context()), only, {only});
    EXPECT_FALSE(form.migrateBox());
    EXPECT_TRUE(form.deleteButton()->isEnabled());
}

} // namespace
} // namespace orvane::settings
