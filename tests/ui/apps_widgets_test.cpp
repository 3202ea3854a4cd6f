#include "settings_widgets_fixture.h"
#include "keyboard_probe.h"
#include "language_guard.h"

#include "cloud/backend_task_runner.h"
#include "core/change_bus.h"
#include "ui/pages/settings/apps/app_management_section.h"
#include "ui/pages/settings/apps/app_management_view.h"
#include "ui/pages/settings/categories/category_screen.h"
#include "ui/style/app_theme.h"
#include "ui/style/contrast.h"
#include "ui/style/theme_roles.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::settings {
namespace {

struct AliasCase {
    const char* name;
    const char* typed;
    std::optional<QString> current;
    bool submitted;
    std::optional<QString> stored;
};

class AliasToStore : public ::testing::TestWithParam<AliasCase> {};

TEST_P(AliasToStore, FollowsEnterAndBlurRules)
{
    const AliasCase& c = GetParam();
    EXPECT_EQ(aliasToStore(QString::fromUtf8(c.typed), c.current, c.submitted), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AliasToStore,
    ::testing::Values(AliasCase{"enter_unchanged_stores_again", "Editor", u"Editor"_s, true, u"Editor"_s},
                      AliasCase{"blur_unchanged_does_nothing", "Editor", u"Editor"_s, false, std::nullopt},
                      AliasCase{"enter_empty_keeps_the_alias", "   ", u"Editor"_s, true, std::nullopt},
                      AliasCase{"blur_empty_keeps_the_alias", "", u"Editor"_s, false, std::nullopt},
                      AliasCase{"blur_changed_stores_trimmed", " Code ", u"Editor"_s, false, u"Code"_s},
                      AliasCase{"blur_new_alias", "Code", std::nullopt, false, u"Code"_s}),
    [](const auto& info) { return std::string(info.param.name); });

class AppsWidgets : public test::SettingsWidgetsFixture {
protected:
    AppManagementView* openDialog()
    {
        auto* view = new AppManagementView(AppManagementContext::from(context()), Presentation::Dialog);
        Overlay::open(window.get(), view, {.maxWidth = 850});
        settle();
        return view;
    }
    static QToolButton* toolButton(QWidget* in, const QString& objectName, const QString& key)
    {
        for (QToolButton* b : in->findChildren<QToolButton*>(objectName)) {
            if (!b->isVisibleTo(in))
                continue; // a replaced row waiting for its deletion
            for (QWidget* w = b; w; w = w->parentWidget())
                if (w->property("itemKey").toString() == key)
                    return b;
        }
        return nullptr;
    }
};

TEST_F(AppsWidgets, InPlaceAliasEditing)
{
    use(u"code"_s, 600);
    use(u"slack"_s, 300);
    store().aliases().set(u"app:code"_s, u"Editor"_s);
    AppManagementView* view = openDialog();

    // Enter on the unchanged alias stores it again and offers to sync the history.
    toolButton(view->listContent(), u"aliasOpen"_s, u"code"_s)->click();
    ASSERT_TRUE(view->aliasEditor());
    EXPECT_EQ(view->aliasEditor()->text(), u"Editor"_s);
    QTest::keyClick(view->aliasEditor(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(view->aliasEditor());
    EXPECT_EQ(snack(), u"Alias updated"_s);
    EXPECT_EQ(SnackBar::of(window.get()).current()->actionLabel, u"Sync History"_s);
    SnackBar::of(window.get()).current()->action();
    settle();
    EXPECT_EQ(count(u"usage_events"_s, u"app_name = 'Editor'"_s), 1);
    clearSnacks();

    // A new name stored with Enter shows in its row at once, though the focus stayed in the row.
    toolButton(view->listContent(), u"aliasOpen"_s, u"slack"_s)->click();
    view->aliasEditor()->setText(u"Talk"_s);
    QTest::keyClick(view->aliasEditor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(toolButton(view->listContent(), u"aliasOpen"_s, u"slack"_s)->text(), u"Talk"_s);

    // A tap elsewhere with a new name stores it; an empty field keeps the alias.
    toolButton(view->listContent(), u"aliasOpen"_s, u"slack"_s)->click();
    view->aliasEditor()->setText(u"  Chat "_s);
    QTest::mouseClick(view->searchBox(), Qt::LeftButton);
    settle();
    EXPECT_EQ(store().aliases().getByKey(u"app:slack"_s), u"Chat"_s);
    toolButton(view->listContent(), u"aliasOpen"_s, u"slack"_s)->click();
    view->aliasEditor()->clear();
    QTest::keyClick(view->aliasEditor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(store().aliases().getByKey(u"app:slack"_s), u"Chat"_s);

    // The cross removes the alias at once.
    clearSnacks();
    toolButton(view->listContent(), u"aliasDelete"_s, u"slack"_s)->click();
    settle();
    EXPECT_FALSE(store().aliases().getByKey(u"app:slack"_s));
    EXPECT_EQ(snack(), u"Alias deleted"_s);
}

TEST_F(AppsWidgets, CategoryMenuAsksAndWritesOnlyOnConfirm)
{
    use(u"code"_s, 600);
    AppManagementView* view = openDialog();
    const AppManagementItem item = view->data().appItems().first();

    view->changeCategory(item, u"work"_s);
    QWidget* question = overlayContent<QWidget>();
    ASSERT_TRUE(question);
    Overlay::containing(question)->dismiss();
    settle();
    EXPECT_FALSE(store().usageTypes().getAppCategoryMappings().contains(u"app:code"_s));

    // The menu lists the types; choosing one asks again.
    QToolButton* menuButton = toolButton(view->listContent(), u"categoryMenu"_s, u"code"_s);
    ASSERT_TRUE(menuButton);
    QMenu* menu = menuButton->menu(); // screen readers see a menu button
    ASSERT_TRUE(menu);
    menuButton->click();
    EXPECT_EQ(menu->actions().size(), view->data().usageTypes().size());
    menu->actions().at(1)->trigger();
    question = overlayContent<QWidget>();
    ASSERT_TRUE(question);
    auto* history = question->findChild<QCheckBox*>();
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->isChecked());
    history->setChecked(false);
    buttonOf(question, u"Confirm"_s)->click();
    settle();
    const QString chosen = view->data().usageTypes().at(1).id;
    EXPECT_EQ(store().usageTypes().getAppCategoryMappings().value(u"app:code"_s), chosen);
    EXPECT_EQ(count(u"usage_events"_s, u"type = 'default'"_s), 1); // history untouched
    EXPECT_EQ(snack(), u"Category updated (future records only)"_s);
}

// Every row's category chip shows a category, most of them the same one: a screen reader hears whose chip it is and,
// as its description, the category it shows.
TEST_F(AppsWidgets, EachRowsCategoryChipNamesItsApp)
{
    use(u"code"_s, 600);
    use(u"slack"_s, 300);
    AppManagementView* view = openDialog();
    for (const QString& app : {u"code"_s, u"slack"_s}) {
        QToolButton* chip = toolButton(view->listContent(), u"categoryMenu"_s, app);
        ASSERT_TRUE(chip);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(chip);
        EXPECT_EQ(node->text(QAccessible::Name), u"Switch Category "_s + app);
        EXPECT_EQ(node->text(QAccessible::Description), view->data().getTypeName(u"default"_s));
    }
}

// Each row's alias buttons name the app they act on, as its category chip does, in the wide rows and the narrow
// cards and in both languages: going down the list, a reader hears whose alias each one sets, edits or deletes.
TEST_F(AppsWidgets, EachRowsAliasButtonsNameTheirApp)
{
    use(u"code"_s, 600);
    use(u"slack"_s, 300);
    store().aliases().set(u"app:code"_s, u"Editor"_s);
    struct Case {
        const char* name;
        Language language;
        Presentation presentation;
        QStringList code; // the stops of the row of "code", whose alias is Editor
        QStringList slack;
    };
    const Case cases[] = {
        {"the wide dialog in English", Language::English, Presentation::Dialog,
         {u"Edit Alias Editor"_s, u"Delete Alias Editor"_s, u"Switch Category Editor"_s},
         {u"Set Alias slack"_s, u"Switch Category slack"_s}},
        {"the narrow page in Chinese", Language::Chinese, Presentation::Page,
         {u"切换分类 Editor"_s, u"编辑别名 Editor"_s}, {u"切换分类 slack"_s, u"设置别名 slack"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LanguageGuard language(c.language);
        auto* view = new AppManagementView(AppManagementContext::from(context()), c.presentation);
        showScreen(view, c.presentation);
        QHash<QString, QStringList> named;
        for (QFrame* row : view->listContent()->findChildren<QFrame*>(u"catalogueRow"_s))
            if (row->isVisibleTo(view))
                named.insert(row->property("itemKey").toString(), test::stopNamesIn(*row));
        EXPECT_EQ(named.value(u"code"_s), c.code);
        EXPECT_EQ(named.value(u"slack"_s), c.slack);
        closeScreen(view, c.presentation);
    }
}

TEST_F(AppsWidgets, PageAliasDialogRefusesBlankNames)
{
    use(u"code"_s, 600);
    auto* page = new AppManagementView(AppManagementContext::from(context()), Presentation::Page, window.get());
    page->resize(400, 700);
    page->show();
    settle();
    EXPECT_FALSE(page->controls()->findChild<QToolButton*>(u"tabToggle"_s)); // only apps
    auto* aliasButton = toolButton(page->listContent(), u"aliasButton"_s, u"code"_s);
    ASSERT_TRUE(aliasButton);
    EXPECT_EQ(aliasButton->text(), u"Set Alias"_s);
    aliasButton->click();
    QWidget* form = overlayContent<QWidget>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(buttonOf(form, u"Delete Alias"_s));
    QLineEdit* field = form->findChild<QLineEdit*>();
    EXPECT_EQ(field->text(), u"code"_s); // the display name
    field->setText(u"   "_s);
    buttonOf(form, u"Save"_s)->click();
    settle();
    EXPECT_EQ(snack(), u"Name cannot be empty"_s);
    EXPECT_FALSE(Overlay::containing(form)->isFinished());
    field->setText(u"Editor"_s);
    buttonOf(form, u"Save"_s)->click();
    settle();
    EXPECT_EQ(store().aliases().getByKey(u"app:code"_s), u"Editor"_s);
    EXPECT_EQ(toolButton(page->listContent(), u"aliasButton"_s, u"code"_s)->text(), u"Alias"_s);
    EXPECT_TRUE(page->listContent()->findChild<QLabel*>(u"aliasBadge"_s));
}

TEST_F(AppsWidgets, CardCountsFollowTheStoreWhileShown)
{
    use(u"code"_s, 600);
    use(u"chat"_s, 600);
    auto* card = new AppManagementSection(AppManagementContext::from(context()), [](QWidget*) {}, window.get());
    window->show();
    card->show();
    settle();
    EXPECT_EQ(card->summaryLabel()->text().toStdString(), "2 apps, 0 sites | 0 named, 0 categorized");

    auto write = [](SqliteService& store) {
        store.usageTypes().setAssignment(u"app"_s, u"code"_s, u"work"_s);
        store.aliases().set(u"app:chat"_s, u"Messenger"_s);
    };
    test::runTask(context().store().run(std::move(write)));
    clock().advance(ChangeBus::kBatchDelayMs);
    settle();
    EXPECT_EQ(card->summaryLabel()->text().toStdString(), "2 apps, 0 sites | 1 named, 1 categorized");
}

TEST_F(AppsWidgets, CardOpensBothScreensByWidth)
{
    use(u"code"_s, 600);
    QList<QWidget*> pushed;
    auto* card = new AppManagementSection(AppManagementContext::from(context()), [&](QWidget* page) { pushed << page; }, window.get());
    card->show();
    settle();
    EXPECT_EQ(card->summaryLabel()->text(), u"1 apps, 0 sites | 0 named, 0 categorized"_s);
    window->resize(600, 700);
    settle();
    card->button(u"Categories"_s)->click();
    auto* editor = overlayContent<CategoryScreen>();
    ASSERT_TRUE(editor);
    Overlay::containing(editor)->finish();
    window->resize(599, 700);
    settle();
    card->button(u"Manage Apps"_s)->click();
    settle();
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_TRUE(qobject_cast<AppManagementView*>(pushed.first()));
    delete pushed.first();
}

// The category chip of a row is a faint wash of the category's colour (fainter still for a colour with an alpha of
// its own) under its name, which reads on it in both themes: the grey of "default", the blue of "Work", a faded red.
TEST_F(AppsWidgets, CategoryChipsAreAWashTheirNameReadsOn)
{
    const QColor halfRed = QColor::fromRgba(0x80EF4444u);
    UsageType faded;
    faded.id = u"faded"_s;
    faded.label = u"faded"_s;
    faded.color = u"#80EF4444"_s;
    store().usageTypes().upsert(faded);
    const QList<std::tuple<QString, QString, QColor>> rows{{u"code"_s, u"default"_s, QColor(0x9CA3AF)},
                                                          {u"slack"_s, u"work"_s, QColor(0x2563EB)},
                                                          {u"term"_s, u"faded"_s, halfRed}};
    int seconds = 900; // the order of the rows
    for (const auto& [key, type, colour] : rows) {
        use(key, seconds -= 60);
        if (type != u"default")
            store().usageTypes().setAssignment(u"app"_s, key, type);
    }
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
            std::abs(a.blue() - b.blue()) <= 3;
    };
    window->resize(900, 1000); // every row in view
    const auto lightAgain = qScopeGuard([] { AppTheme::apply(*qApp, false); });
    for (const bool dark : {true, false}) {
        AppTheme::apply(*qApp, dark);
        settle();
        AppManagementView* view = openDialog();
        for (const auto& [key, type, colour] : rows) {
            const std::string what = (dark ? "dark " : "light ") + key.toStdString();
            QToolButton* chip = toolButton(view->listContent(), u"categoryMenu"_s, key);
            ASSERT_TRUE(chip) << what;
            QWidget* row = chip->parentWidget();
            const QImage shot = row->grab().toImage();
            const QPoint inChip = chip->geometry().topLeft() + QPoint(chip->width() / 2, 1);
            const QColor fill = shot.pixelColor(inChip);
            const QColor behind = shot.pixelColor(chip->geometry().left() - 4, chip->geometry().center().y());
            EXPECT_TRUE(near(fill, composite(withOpacity(colour, colour.alphaF() * kTintOpacity), behind)))
                << what << " fill " << fill.name().toStdString() << " over " << behind.name().toStdString();
            EXPECT_GE(contrastRatio(chip->palette().color(QPalette::ButtonText), fill), kReadableContrast) << what;
        }
        Overlay::containing(view)->finish();
        settle();
    }
}

// A screen reader meets the rows in the order the screen shows them, when the list is first drawn and after a new
// sort order moved them.
TEST_F(AppsWidgets, ScreenReadersMeetTheRowsInTheirOrderOnScreen)
{
    for (int i = 0; i < 12; ++i)
        use(u"app%1"_s.arg(i, 2, 10, QChar(u'0')), 60 * (i + 1));
    AppManagementView* view = openDialog();
    const auto check = [&](const char* when) {
        QList<QFrame*> rows;
        for (QFrame* row : view->listContent()->findChildren<QFrame*>(u"catalogueRow"_s))
            if (row->isVisibleTo(view))
                rows.append(row);
        ASSERT_GE(rows.size(), 3) << when;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rows.first()->parentWidget());
        QList<int> tops;
        for (int i = 0; i < list->childCount(); ++i) {
            auto* row = qobject_cast<QFrame*>(list->child(i)->object());
            if (rows.contains(row))
                tops.append(row->y());
        }
        EXPECT_EQ(tops.size(), rows.size()) << when;
        EXPECT_TRUE(std::ranges::is_sorted(tops)) << when;
    };
    check("first drawn");
    view->data().setSort(MappingSort::Name);
    settle();
    check("sorted by name");
}

} // namespace
} // namespace orvane::settings
