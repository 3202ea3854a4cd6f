#include "settings_widgets_fixture.h"

#include "core/change_bus.h"
#include "language_guard.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/pages/settings/apps/app_management_view.h"
#include "ui/pages/settings/categories/category_screen.h"
#include "ui/pages/settings/exempt_apps_dialog.h"
#include "ui/pages/settings/limits/limits_view.h"
#include "ui/pages/settings/apps/tracking_rules_state.h"
#include "ui/kit/pill.h"
#include "cloud/backend_task_runner.h"
#include "ui/style/app_theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::settings {
namespace {

using test::runTask;

// After a reload, a bus event, a theme switch and a language switch, every settings list keeps its scroll
// position, its search text and an open editor's text.
enum class Happening { Reload, BusEvent, Theme, Language };

struct SectionHappeningCase {
    const char* name;
    Happening happening;
};

class SettingsListsKeepPlace : public test::SettingsWidgetsFixture,
                               public ::testing::WithParamInterface<SectionHappeningCase> {
protected:
    void SetUp() override
    {
        SettingsWidgetsFixture::SetUp();
        window->resize(1000, 700);
        for (int i = 0; i < 80; ++i)
            use(u"app%1"_s.arg(i, 2, 10, QChar(u'0')), 6000 - i * 60);
        worker().wait([](SqliteService& store) {
            for (int i = 0; i < 30; ++i)
                store.usageTypes().add(u"Type %1"_s.arg(i), u"#123456"_s);
        });
    }
    void TearDown() override
    {
        AppTheme::apply(*qApp, false);
        SettingsWidgetsFixture::TearDown();
    }

    static QScrollBar* scrollOf(QWidget* list)
    {
        for (QWidget* w = list; w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w))
                return area->verticalScrollBar();
        return nullptr;
    }

    void happen(Happening happening, const std::function<void()>& reload)
    {
        switch (happening) {
        case Happening::Reload: reload(); break;
        case Happening::BusEvent:
            bus().notifyTable(u"usage_types"_s, ChangeOrigin::Remote);
            reload();
            break;
        case Happening::Theme: AppTheme::apply(*qApp, true); break;
        case Happening::Language: {
            test::LanguageGuard zh(Language::Chinese);
            QEvent change(QEvent::LanguageChange);
            for (QWidget* w : QApplication::allWidgets())
                QApplication::sendEvent(w, &change);
            settle();
            break;
        }
        }
        settle();
    }
};

TEST_P(SettingsListsKeepPlace, AppManagementDialog)
{
    auto* view = new AppManagementView(AppManagementContext::from(context()), Presentation::Dialog);
    Overlay::open(window.get(), view, {.maxWidth = 850});
    settle();
    QScrollBar* bar = scrollOf(view->listContent());
    ASSERT_TRUE(bar);
    bar->setValue(bar->maximum() / 2);
    const int offset = bar->value();
    ASSERT_GT(offset, 0);
    QToolButton* open = nullptr;
    for (QToolButton* b : view->listContent()->findChildren<QToolButton*>(u"aliasOpen"_s))
        if (b->isVisible() && !b->visibleRegion().isEmpty())
            open = b;
    ASSERT_TRUE(open);
    open->click();
    ASSERT_TRUE(view->aliasEditor());
    view->aliasEditor()->setText(u"half typed"_s);
    const QPointer<QLineEdit> editor = view->aliasEditor();

    happen(GetParam().happening, [&] { view->data().loadData(true); });

    EXPECT_EQ(bar->value(), offset);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), u"half typed"_s);
    EXPECT_TRUE(editor->hasFocus());
}

TEST_P(SettingsListsKeepPlace, LimitsDialog)
{
    auto* view = new LimitsView(LimitsContext::from(context()), Presentation::Dialog);
    Overlay::open(window.get(), view, {.maxWidth = 850});
    settle();
    view->searchBox()->setFocus();
    QTest::keyClicks(view->searchBox(), u"app"_s);
    settle();
    QScrollBar* bar = scrollOf(view->listContent());
    bar->setValue(bar->maximum() / 2);
    const int offset = bar->value();
    ASSERT_GT(offset, 0);

    happen(GetParam().happening, [&] { view->data().loadData(true); });

    EXPECT_EQ(bar->value(), offset);
    EXPECT_EQ(view->searchBox()->text(), u"app"_s);
    EXPECT_TRUE(view->searchBox()->hasFocus());
}

TEST_P(SettingsListsKeepPlace, CategoryEditorPage)
{
    auto* page = new CategoryScreen(TrackingRulesState::of(context()), CategoryScreen::Kind::Editor, Presentation::Page, window.get());
    page->resize(400, 600);
    page->show();
    settle();
    QScrollBar* bar = scrollOf(page->listContent());
    ASSERT_TRUE(bar);
    bar->setValue(bar->maximum() / 2);
    const int offset = bar->value();
    ASSERT_GT(offset, 0);
    QPointer<QWidget> unchanged; // a row in view
    for (QFrame* row : page->listContent()->findChildren<QFrame*>(u"categoryRow"_s))
        if (row->isVisible())
            unchanged = row;
    ASSERT_TRUE(unchanged);

    happen(GetParam().happening, [&] { TrackingRulesState::of(context()).invalidate(); });

    EXPECT_EQ(bar->value(), offset);
    if (GetParam().happening == Happening::Reload || GetParam().happening == Happening::BusEvent) {
        EXPECT_TRUE(unchanged) << "a row whose data did not change is not built again";
    }
}

TEST_P(SettingsListsKeepPlace, ExemptionDialog)
{
    ExemptCandidates candidates;
    for (int i = 0; i < 60; ++i)
        candidates.apps.append({u"app%1"_s.arg(i), u"App %1"_s.arg(i), std::nullopt, 600 - i, u"type1"_s});
    candidates.typeLabels.insert(u"type1"_s, u"Entertainment"_s);
    auto* dialog = new ExemptAppsDialog(ExemptSelection(candidates, {}), [](QStringList) -> QCoro::Task<> { co_return; });
    Overlay::open(window.get(), dialog, {.maxWidth = 650});
    settle();
    dialog->searchField()->setFocus();
    QTest::keyClicks(dialog->searchField(), u"App"_s);
    settle();
    QScrollBar* bar = scrollOf(dialog->rowChecks().first());
    bar->setValue(bar->maximum() / 2);
    const int offset = bar->value();
    ASSERT_GT(offset, 0);

    happen(GetParam().happening, [&] { dialog->keywordField()->returnPressed(); });

    EXPECT_EQ(bar->value(), offset);
    EXPECT_EQ(dialog->searchField()->text(), u"App"_s);
}

INSTANTIATE_TEST_SUITE_P(Happenings, SettingsListsKeepPlace,
                         ::testing::Values(SectionHappeningCase{"reload", Happening::Reload},
                                           SectionHappeningCase{"bus_event", Happening::BusEvent},
                                           SectionHappeningCase{"theme", Happening::Theme},
                                           SectionHappeningCase{"language", Happening::Language}),
                         [](const auto& info) { return std::string(info.param.name); });

class SettingsListFixes : public test::SettingsWidgetsFixture {
protected:
    int snackCount()
    {
        settle();
        int n = 0;
        SnackBar& bar = SnackBar::of(window.get());
        while (bar.current()) {
            ++n;
            bar.dismiss();
        }
        return n;
    }
};

TEST_F(SettingsListFixes, TheUncategorisedDefaultCanBeDeletedMovingItsRecords)
{
    use(u"code"_s, 600); // uncategorised
    auto* screen = new CategoryScreen(TrackingRulesState::of(context()), CategoryScreen::Kind::Editor, Presentation::Dialog, window.get());
    screen->resize(600, 600);
    screen->show();
    settle();
    ASSERT_EQ(screen->shownCategories().first().id, u"default"_s);
    QFrame* row = nullptr;
    for (QFrame* r : screen->listContent()->findChildren<QFrame*>(u"categoryRow"_s))
        if (r->property("categoryId").toString() == u"default")
            row = r;
    ASSERT_TRUE(row);
    QAbstractButton* remove = nullptr;
    for (QAbstractButton* b : row->findChildren<QAbstractButton*>())
        if (b->toolTip() == plainTooltip(u"Delete Category"_s))
            remove = b;
    ASSERT_TRUE(remove) << "the synthetic default offers its delete";
    remove->click();
    auto* form = overlayContent<DeleteCategoryForm>();
    ASSERT_TRUE(form);
    const QString target = form->targetBox()->itemData(0).toString();
    form->targetBox()->setCurrentIndex(0);
    form->deleteButton()->click();
    settle();
    EXPECT_EQ(count(u"usage_events"_s, u"type = 'default'"_s), 0);
    EXPECT_EQ(count(u"usage_events"_s, u"type = '%1'"_s.arg(target)), 1);
    EXPECT_EQ(screen->shownCategories().first().id, u"default"_s) << "it shows again, as nothing stores it";
}

TEST_F(SettingsListFixes, AFailedReloadIsToldOnceNotOnEveryKeystroke)
{
    use(u"code"_s, 600);
    use(u"chat"_s, 300);
    auto* view = new AppManagementView(AppManagementContext::from(context()), Presentation::Dialog);
    Overlay::open(window.get(), view, {.maxWidth = 850});
    settle();
    clearSnacks();
    execute(u"DROP TABLE slug_aliases"_s);
    view->data().loadData(true);
    settle();
    EXPECT_EQ(snackCount(), 1);
    view->searchBox()->setFocus();
    QTest::keyClicks(view->searchBox(), u"cod"_s);
    EXPECT_EQ(snackCount(), 0);
}

TEST_F(SettingsListFixes, DismissingTheDeviceMenuClearsTheDeviceAndReloads)
{
    use(u"code"_s, 600);
    use(u"code"_s, 300, false, u"other-device"_s);
    auto* page = new LimitsView(LimitsContext::from(context()), Presentation::Page, window.get());
    page->resize(420, 700);
    page->show();
    settle();
    runTask(page->data().setSelectedDeviceId(u"other-device"_s));
    settle();
    const auto chip = [&] { return page->controls()->findChild<QToolButton*>(u"deviceChip"_s); };
    const auto menu = [&] { return page->findChildren<QMenu*>().value(page->findChildren<QMenu*>().size() - 1); };

    // A choice is kept: the menu's hiding before its action fires does not count as dismissing it.
    ASSERT_TRUE(chip());
    chip()->click();
    ASSERT_TRUE(menu());
    QMenu* shown = menu();
    shown->hide(); // as a choice does: the menu hides, then the action fires
    shown->actions().at(1)->trigger();
    settle();
    EXPECT_EQ(page->data().selectedDeviceId(), std::optional<QString>(page->data().devices().at(0).deviceId));

    // The other menus change nothing when dismissed.
    QSignalSpy loads(&page->data(), &CatalogueData::loadStarted);
    page->controls()->findChild<QToolButton*>(u"rangeChip"_s)->click();
    menu()->hide();
    settle();
    EXPECT_EQ(loads.size(), 0);

    chip()->click();
    ASSERT_TRUE(menu());
    menu()->hide();
    EXPECT_FALSE(page->data().isLoading());
    QApplication::processEvents();
    EXPECT_TRUE(page->data().isLoading()) << "it reloads";
    settle();
    EXPECT_FALSE(page->data().selectedDeviceId());
}

TEST_F(SettingsListFixes, ClosingTheDialogStoresTheAliasBeingEditedQuietly)
{
    use(u"code"_s, 600);
    auto* view = new AppManagementView(AppManagementContext::from(context()), Presentation::Dialog);
    Overlay::open(window.get(), view, {.maxWidth = 850});
    settle();
    clearSnacks();
    QToolButton* open = view->listContent()->findChild<QToolButton*>(u"aliasOpen"_s);
    ASSERT_TRUE(open);
    open->click();
    view->aliasEditor()->setText(u"Editor"_s);
    QSignalSpy reloads(&view->data(), &CatalogueData::loadStarted);
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(reloads.size(), 0);
    EXPECT_EQ(store().aliases().getByKey(u"app:code"_s), u"Editor"_s);
    EXPECT_EQ(snackCount(), 0);
}

TEST_F(SettingsListFixes, TheAliasDialogClosesOnceTheAliasIsStored)
{
    use(u"code"_s, 600);
    auto* page = new AppManagementView(AppManagementContext::from(context()), Presentation::Page, window.get());
    page->resize(400, 700);
    page->show();
    settle();
    page->listContent()->findChild<QToolButton*>(u"aliasButton"_s)->click();
    QWidget* form = overlayContent<QWidget>();
    ASSERT_TRUE(form);
    const QPointer<Overlay> overlay = Overlay::containing(form);
    form->findChild<QLineEdit*>()->setText(u"Editor"_s);
    buttonOf(form, u"Save"_s)->click();
    EXPECT_FALSE(overlay->isFinished()) << "still open while the alias is written";
    settle();
    EXPECT_TRUE(!overlay || overlay->isFinished());
    EXPECT_EQ(store().aliases().getByKey(u"app:code"_s), u"Editor"_s);
    EXPECT_EQ(snack(), u"Alias updated"_s);
}

TEST_F(SettingsListFixes, CategoryChipsShowWholeNamesWhereThereIsRoom)
{
    use(u"player"_s, 600);
    store().usageTypes().setAssignment(u"app"_s, u"player"_s, u"entertainment"_s);
    window->resize(1000, 700);
    auto* view = new LimitsView(LimitsContext::from(context()), Presentation::Dialog);
    view->setFixedSize(850, 650);
    Overlay::open(window.get(), view, {.maxWidth = 850});
    settle();
    bool whole = false;
    for (QLabel* label : view->listContent()->findChildren<QLabel*>())
        whole = whole || label->text() == u"● Entertainment"_s;
    EXPECT_TRUE(whole);

    ExemptCandidates candidates;
    candidates.apps.append({u"player"_s, u"Player"_s, std::nullopt, 600, u"communication"_s});
    candidates.typeLabels.insert(u"communication"_s, u"Communication"_s);
    auto* dialog = new ExemptAppsDialog(ExemptSelection(candidates, {}), [](QStringList) -> QCoro::Task<> { co_return; });
    Overlay::open(window.get(), dialog, {.maxWidth = 650});
    settle();
    Pill* chip = nullptr;
    for (Pill* pill : dialog->findChildren<Pill*>())
        if (pill->text() == u"Communication")
            chip = pill;
    ASSERT_TRUE(chip);
    EXPECT_GE(chip->width(), chip->sizeHint().width());
}

} // namespace
} // namespace orvane::settings
