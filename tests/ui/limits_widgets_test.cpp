#include "settings_widgets_fixture.h"
#include "keyboard_probe.h"
#include "language_guard.h"

#include "cloud/backend_task_runner.h"

#include "ui/kit/plain_tooltip.h"
#include "ui/kit/toggle_switch.h"
#include "ui/pages/settings/limits/limit_rule_editor.h"
#include "ui/pages/settings/limits/limits_section.h"
#include "ui/pages/settings/limits/limits_view.h"
#include "ui/style/app_theme.h"
#include "ui/style/theme_roles.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::settings {
namespace {

using test::runTask;

class LimitsWidgets : public test::SettingsWidgetsFixture {};

TEST_F(LimitsWidgets, TheCardOpensADialogFrom600PixelsAndPushesAPageBelow)
{
    AppLimitRule rule;
    rule.appKey = u"code"_s;
    rule.dailyLimitMinutes = 30;
    store().limits().upsert(rule);
    rule.appKey = u"slack"_s;
    rule.isEnabled = false;
    store().limits().upsert(rule);
    rule.appKey = u"zoom"_s;
    store().limits().upsert(rule);
    store().limits().deleteLimit(u"zoom"_s);

    QList<QWidget*> pushed;
    auto* card = new LimitsSection(LimitsContext::from(context()), [&](QWidget* page) { pushed << page; }, window.get());
    card->show();
    for (const auto& [width, dialog] : {std::pair{600, true}, std::pair{599, false}}) {
        window->resize(width, 700);
        settle();
        EXPECT_EQ(card->isWideLayout(), dialog) << width;
        EXPECT_EQ(card->summaryLabel()->text(), u"2 rules, 1 active"_s);
        card->button(u"Manage Rules"_s)->click();
        auto* view = overlayContent<LimitsView>();
        if (dialog) {
            ASSERT_TRUE(view);
            EXPECT_EQ(view->presentation(), Presentation::Dialog);
            Overlay::containing(view)->finish();
        } else {
            EXPECT_FALSE(view);
            ASSERT_EQ(pushed.size(), 1);
            auto* page = qobject_cast<LimitsView*>(pushed.first());
            ASSERT_TRUE(page);
            EXPECT_EQ(page->presentation(), Presentation::Page);
            delete page;
        }
    }
}

// The limits dialog opens with the focus on its first control, not on its frame, and Tab goes through it as it
// reads, top to bottom and left to right, with no unnamed stop on the way.
TEST_F(LimitsWidgets, TheDialogOpensOnItsFirstControlAndTabGoesAsItReads)
{
    test::LanguageGuard english(Language::English);
    AppLimitRule rule;
    rule.appKey = u"code"_s;
    rule.dailyLimitMinutes = 30;
    store().limits().upsert(rule);
    const QDateTime start = clock().now().addSecs(-3600);
    store().usageEvents().insertEvents({test::appEvent(u"code"_s, start, 600), test::appEvent(u"slack"_s, start.addSecs(600), 300)});
    auto* card = new LimitsSection(LimitsContext::from(context()), [](QWidget*) {}, window.get());
    card->show();
    settle();
    card->button(u"Manage Rules"_s)->click();
    settle();
    auto* view = overlayContent<LimitsView>();
    ASSERT_NE(view, nullptr);
    QWidget* first = window->focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(view->isAncestorOf(first)) << "the focus is on the dialog's frame";
    EXPECT_NE(first->accessibleName(), u"Close"_s) << "the dialog opens on its close button";

    // Tab goes through the body as it reads, and comes round to the title's close button last.
    QList<QWidget*> reached = test::tabChain(*first, 100);
    ASSERT_FALSE(reached.isEmpty());
    EXPECT_EQ(reached.takeLast()->accessibleName(), u"Close"_s);
    QList<QWidget*> stops{first};
    stops += reached;
    QList<QPoint> places;
    for (QWidget* stop : std::as_const(stops)) {
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name).isEmpty())
            << "an unnamed stop: " << stop->metaObject()->className() << " " << stop->objectName().toStdString();
        const QRect place(stop->mapTo(view, QPoint(0, 0)), stop->size());
        places << QPoint(place.left(), place.center().y());
    }
    for (qsizetype i = 1; i < places.size(); ++i) {
        const bool sameLine = qAbs(places[i].y() - places[i - 1].y()) < 12;
        EXPECT_TRUE(sameLine ? places[i].x() > places[i - 1].x() : places[i].y() > places[i - 1].y())
            << "a jump from " << stops[i - 1]->accessibleName().toStdString() << " to " << stops[i]->accessibleName().toStdString();
    }
}

// A settings card built in one theme takes the other's colours when the user switches.
TEST_F(LimitsWidgets, TheCardFollowsAThemeSwitch)
{
    auto* card = new LimitsSection(LimitsContext::from(context()), {}, window.get());
    card->show();
    settle();
    for (const bool dark : {true, false}) {
        AppTheme::apply(*qApp, dark);
        settle();
        const QPoint margin(card->width() / 2, 6); // inside the card, above its texts
        EXPECT_EQ(card->grab().toImage().pixel(margin), themeColor(ColorRole::SurfaceContainer, dark).rgb()) << dark;
        EXPECT_EQ(card->summaryLabel()->palette().color(QPalette::WindowText), themeColor(ColorRole::TextMuted, dark))
            << dark;
    }
}

// The dialog is as tall as it asks while its list still loads, and a short window shrinks it instead of cutting it.
TEST_F(LimitsWidgets, TheDialogTakesItsHeightAndFitsTheWindow)
{
    auto* card = new LimitsSection(LimitsContext::from(context()), [](QWidget* page) { delete page; }, window.get());
    card->show();
    for (const auto& [windowHeight, expected] : {std::pair{900, 650}, std::pair{600, 600 - 48}}) {
        window->resize(1000, windowHeight);
        settle();
        card->button(u"Manage Rules"_s)->click();
        auto* view = overlayContent<LimitsView>();
        ASSERT_TRUE(view);
        const QRect shown = Overlay::containing(view)->cardGeometry();
        EXPECT_EQ(shown.height(), expected) << windowHeight;
        EXPECT_LE(view->height(), shown.height()) << windowHeight;
        Overlay::containing(view)->finish();
        settle();
    }
}

TEST_F(LimitsWidgets, RuleEditorStartsWithDefaultsRefusesOutOfRangeAndWaitsForItsWrite)
{
    QList<AppLimitRule> saved;
    bool failing = false;
    auto* editor = new LimitRuleEditor(
        u"code"_s, u"Code"_s, u"code"_s, std::nullopt, std::nullopt,
        [&](AppLimitRule rule) -> QCoro::Task<> {
            if (failing)
                throw std::runtime_error("disk full");
            saved << rule;
            co_return;
        },
        {}, clock());
    QPointer<Overlay> overlay = Overlay::open(window.get(), editor, {});
    EXPECT_EQ(editor->limitField()->text(), u"60"_s);
    EXPECT_EQ(editor->warningField()->text(), u"5"_s);
    EXPECT_TRUE(editor->enabledSwitch()->isChecked());
    EXPECT_FALSE(editor->autoCloseSwitch()->isChecked());
    EXPECT_TRUE(editor->alertSwitch()->isChecked());
    EXPECT_FALSE(editor->deleteButton());
    int selected = 0;
    for (QPushButton* chip : editor->presetChips())
        selected += chip->property("selected").toBool() ? 1 : 0;
    EXPECT_EQ(selected, 1); // "1h"

    editor->alertSwitch()->click();
    EXPECT_TRUE(editor->warningRow()->isHidden());

    editor->limitField()->setText(u"-1"_s);
    editor->saveButton()->click();
    settle();
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_FALSE(overlay->isFinished());
    EXPECT_FALSE(snack().isEmpty());

    clearSnacks();
    failing = true;
    editor->limitField()->setText(u"45"_s);
    editor->saveButton()->click();
    settle();
    EXPECT_FALSE(overlay->isFinished()); // a failed write keeps the editor
    EXPECT_TRUE(snack().contains(u"disk full"_s));
    EXPECT_TRUE(editor->saveButton()->isEnabled());

    failing = false;
    editor->autoCloseSwitch()->click();
    clock().advance(90'000); // the rule is stamped when it is saved, not when the editor opened
    const QDateTime savedAt = clock().now();
    editor->saveButton()->click();
    settle();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().updatedAt, savedAt);
    EXPECT_EQ(saved.first().dailyLimitMinutes, 45);
    EXPECT_TRUE(saved.first().isAutoClose);
    EXPECT_FALSE(saved.first().isShowDialog);
    EXPECT_EQ(saved.first().warningMinutes, 5);
    EXPECT_TRUE(!overlay || overlay->isFinished());
}

// The editor's number boxes show that their field has the keys, when Tab brings them there: the field draws no
// frame, its box does, and the box's edge changes (the caret alone would stand inside, away from it).
TEST_F(LimitsWidgets, TheNumberBoxesShowWhenTabBringsThemTheKeys)
{
    auto* editor = new LimitRuleEditor(u"code"_s, u"Code"_s, u"code"_s, std::nullopt, std::nullopt,
                                       [](AppLimitRule) -> QCoro::Task<> { co_return; }, {}, clock());
    Overlay::open(window.get(), editor, {});
    settle();
    for (QLineEdit* field : {editor->limitField(), editor->warningField()}) {
        SCOPED_TRACE(field->accessibleName().toStdString());
        test::expectTabShowsTheKeysRound(*field, *field->parentWidget());
    }
}

TEST_F(LimitsWidgets, EditorSavesThroughTheViewAndRefreshesTheEnforcer)
{
    use(u"code"_s, 600);
    auto* view = new LimitsView(LimitsContext::from(context()), Presentation::Dialog);
    Overlay::open(window.get(), view, {.maxWidth = 850});
    settle();
    ASSERT_EQ(view->data().appItems().size(), 1);
    view->editItem(view->data().appItems().first());
    auto* editor = overlayContent<LimitRuleEditor>();
    ASSERT_TRUE(editor);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(editor->parentWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), view->data().appItems().first().shownName()) << "named as its header reads";
    editor->presetChips().at(0)->click(); // 30m
    editor->saveButton()->click();
    settle();
    ASSERT_TRUE(store().limits().getByKey(u"code"_s));
    EXPECT_EQ(store().limits().getByKey(u"code"_s)->dailyLimitMinutes, 30);
    EXPECT_EQ(enforcer.refreshes, 1);
    EXPECT_TRUE(view->data().ruleOf(u"code"_s));
}

// Saving a rule gives the keys back to the row that was edited: its Edit button, made anew with the rule shown,
// with no other control on the way (a control of the row that goes, the dialog's Close, the row's frame). Return in
// the limit field and Space on "Save Rule" alike. Space on the row's "Enable Limit" keeps the keys on it as the
// reload makes its row anew.
TEST_F(LimitsWidgets, SavingGivesTheKeysBackToTheEditedRow)
{
    test::LanguageGuard english(Language::English);
    use(u"code"_s, 600);
    use(u"slack"_s, 300);
    auto* view = new LimitsView(LimitsContext::from(context()), Presentation::Dialog);
    Overlay::open(window.get(), view, {.maxWidth = 850});
    settle();
    const auto control = [view](const QString& key, const QString& name) -> QAbstractButton* {
        for (QFrame* row : view->findChildren<QFrame*>(u"limitRow"_s))
            if (row->property("itemKey").toString() == key && row->isVisible())
                for (QAbstractButton* button : row->findChildren<QAbstractButton*>())
                    if (button->accessibleName().startsWith(name))
                        return button;
        return nullptr;
    };
    const auto expectOnlyLiving = [](const test::FocusRecorder& recorder, QWidget* last) {
        EXPECT_EQ(recorder.taken, QList<QWidget*>{last}) << "the keys pass through other controls";
        for (const QPointer<QWidget>& taker : recorder.followed)
            EXPECT_NE(taker, nullptr) << "a control that took the keys is gone";
        EXPECT_EQ(QApplication::focusWidget(), last);
    };
    for (const bool returnInField : {true, false}) {
        SCOPED_TRACE(returnInField ? "Return in the limit field" : "Space on Save Rule");
        QAbstractButton* edit = control(u"code"_s, u"Edit"_s);
        ASSERT_NE(edit, nullptr);
        test::focusInActiveWindow(*edit);
        QTest::keyClick(edit, Qt::Key_Space);
        auto* editor = overlayContent<LimitRuleEditor>();
        ASSERT_NE(editor, nullptr);
        editor->presetChips().at(returnInField ? 0 : 1)->click();
        QWidget* key = returnInField ? static_cast<QWidget*>(editor->limitField()) : editor->saveButton();
        test::focusInActiveWindow(*key);
        test::FocusRecorder saving;
        QTest::keyClick(key, returnInField ? Qt::Key_Return : Qt::Key_Space);
        settle();
        EXPECT_EQ(overlayContent<LimitRuleEditor>(), nullptr);
        ASSERT_TRUE(store().limits().getByKey(u"code"_s));
        EXPECT_EQ(store().limits().getByKey(u"code"_s)->dailyLimitMinutes, returnInField ? 30 : 60);
        expectOnlyLiving(saving, control(u"code"_s, u"Edit"_s));
    }

    QAbstractButton* enable = control(u"code"_s, u"Enable Limit"_s);
    ASSERT_NE(enable, nullptr);
    test::focusInActiveWindow(*enable);
    test::FocusRecorder toggling;
    QTest::keyClick(enable, Qt::Key_Space);
    settle();
    ASSERT_TRUE(store().limits().getByKey(u"code"_s));
    EXPECT_FALSE(store().limits().getByKey(u"code"_s)->isEnabled);
    QAbstractButton* remade = control(u"code"_s, u"Enable Limit"_s);
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), remade);
    EXPECT_FALSE(toggling.taken.contains(control(u"code"_s, u"Edit"_s)));
    EXPECT_EQ(toggling.taken.size(), remade == enable ? 0 : 1) << "the keys pass through other controls";
}

TEST_F(LimitsWidgets, TheDeviceChipIsHighlightedAndTheFloatingButtonOnlyInCategories)
{
    use(u"code"_s, 600);
    use(u"code"_s, 600, false, u"win-other"_s);
    auto* page = new LimitsView(LimitsContext::from(context()), Presentation::Page, window.get());
    page->resize(400, 700);
    page->show();
    settle();
    EXPECT_TRUE(page->addCategoryButton()->isHidden());
    runTask(page->data().setSelectedDeviceId(u"win-other"_s));
    settle();
    auto* device = page->controls()->findChild<QToolButton*>(u"deviceChip"_s);
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->property("active").toBool());

    page->controls()->findChild<QToolButton*>(u"viewModeToggle"_s)->click();
    settle();
    EXPECT_FALSE(page->addCategoryButton()->isHidden());
    EXPECT_FALSE(page->controls()->findChild<QToolButton*>(u"filterChip"_s));
}

// The colour a badge is drawn in: its icon's, the pixel that stands out most from the tint behind it.
QRgb badgeColour(QWidget* badge)
{
    const QImage image = badge->grab().toImage();
    const QColor tint = image.pixelColor(image.width() / 2, 1);
    QColor strongest = tint;
    const auto distance = [&](const QColor& c) {
        return std::abs(c.red() - tint.red()) + std::abs(c.green() - tint.green()) + std::abs(c.blue() - tint.blue());
    };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (distance(image.pixelColor(x, y)) > distance(strongest))
                strongest = image.pixelColor(x, y);
    return strongest.rgb();
}

TEST_F(LimitsWidgets, ACategoryHasOneColourInTheListAndInItsRuleEditor)
{
    auto* view = new LimitsView(LimitsContext::from(context()), Presentation::Dialog);
    Overlay::open(window.get(), view, {.maxWidth = 850});
    settle();
    view->data().setViewMode(1);
    settle();
    QWidget* listed = nullptr;
    for (QFrame* row : view->listContent()->findChildren<QFrame*>(u"limitRow"_s))
        if (row->property("itemKey") == u"category:work"_s)
            listed = row->findChild<QWidget*>(u"iconBadge"_s);
    ASSERT_TRUE(listed);
    for (const UsageType& type : view->data().usageTypes())
        if (type.id == u"work")
            view->editCategory(type);
    auto* editor = overlayContent<LimitRuleEditor>();
    ASSERT_TRUE(editor);
    QWidget* header = editor->findChild<QWidget*>(u"iconBadge"_s);
    ASSERT_TRUE(header);

    const QRgb work = qRgb(0x25, 0x63, 0xEB); // the stored "#2563EB"
    EXPECT_EQ(badgeColour(listed), work);
    EXPECT_EQ(badgeColour(header), work);
}

// Every row has its own Edit button (and Delete, for a category's rule), each showing the same word or icon: a screen
// reader hears which app or category each acts on, in both languages and both looks.
TEST_F(LimitsWidgets, EachRowsButtonsNameTheAppOrCategoryTheyActOn)
{
    UsageEvent code = test::appEvent(u"code"_s, test::localTime(2026, 3, 10, 8, 0, 0), 600);
    code.appName = u"Visual Studio Code"_s;
    worker().wait([code](SqliteService& store) { store.usageEvents().insertEvents({code}); });
    use(u"slack"_s, 300);
    AppLimitRule rule;
    rule.appKey = u"code"_s;
    rule.dailyLimitMinutes = 60;
    store().limits().upsert(rule);
    rule.appKey = u"category:work"_s;
    rule.categoryId = u"work"_s;
    rule.dailyLimitMinutes = 30;
    store().limits().upsert(rule);
    struct Case {
        const char* name;
        Language language;
        Presentation presentation;
        QStringList apps;
        QStringList categories; // the rows with a rule
    };
    const Case cases[] = {
        {"the dialog in English", Language::English, Presentation::Dialog,
         {u"Enable Limit Visual Studio Code"_s, u"Edit Visual Studio Code"_s, u"Edit slack"_s},
         {u"Enable Limit Work"_s, u"Edit Work"_s, u"Delete Work"_s}},
        {"the narrow page in Chinese", Language::Chinese, Presentation::Page,
         {u"启用限制 Visual Studio Code"_s, u"编辑 Visual Studio Code"_s, u"编辑 slack"_s},
         {u"启用限制 Work"_s, u"编辑 Work"_s, u"删除 Work"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LanguageGuard language(c.language);
        auto* view = new LimitsView(LimitsContext::from(context()), c.presentation);
        showScreen(view, c.presentation);
        for (const int mode : {0, 1}) {
            view->data().setViewMode(mode);
            settle();
            QStringList names;
            for (QFrame* row : view->listContent()->findChildren<QFrame*>(u"limitRow"_s)) {
                const QStringList stops = test::stopNamesIn(*row);
                if (mode == 0 || stops.size() > 1)
                    names += stops;
            }
            EXPECT_EQ(names, mode == 0 ? c.apps : c.categories);
        }
        closeScreen(view, c.presentation);
    }
}

TEST_F(LimitsWidgets, ConfirmedDeletionOnlyDeletes)
{
    AppLimitRule rule;
    rule.appKey = u"category:default"_s;
    rule.categoryId = u"default"_s;
    rule.dailyLimitMinutes = 30;
    store().limits().upsert(rule);
    auto* view = new LimitsView(LimitsContext::from(context()), Presentation::Dialog);
    Overlay::open(window.get(), view, {.maxWidth = 850});
    settle();
    view->data().setViewMode(1);
    settle();
    const auto deleteButton = [&] {
        for (QToolButton* b : view->listContent()->findChildren<QToolButton*>())
            if (b->toolTip() == plainTooltip(u"Delete"_s))
                return b;
        return static_cast<QToolButton*>(nullptr);
    };
    ASSERT_TRUE(deleteButton());
    deleteButton()->click();
    QWidget* question = overlayContent<QWidget>();
    ASSERT_TRUE(question);
    Overlay::containing(question)->dismiss();
    settle();
    EXPECT_TRUE(store().limits().getByKey(u"category:default"_s));
    deleteButton()->click();
    question = overlayContent<QWidget>();
    buttonOf(question, u"Delete"_s)->click();
    settle();
    EXPECT_FALSE(store().limits().getByKey(u"category:default"_s));
    EXPECT_EQ(enforcer.refreshes, 1);
}

} // namespace
} // namespace orvane::settings

namespace orvane::settings {
namespace {

TEST_F(LimitsWidgets, AFailedLoadShowsItsErrorWithRetry)
{
    execute(u"DROP TABLE app_limits"_s);
    auto* view = new LimitsView(LimitsContext::from(context()), Presentation::Dialog);
    Overlay::open(window.get(), view, {.maxWidth = 850});
    settle();
    auto* error = view->findChild<QLabel*>(u"loadError"_s);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().contains(u"app_limits"_s));
    QPushButton* retry = buttonOf(view, u"Retry"_s);
    ASSERT_TRUE(retry);
    QSignalSpy loads(&view->data(), &CatalogueData::loadStarted);
    retry->click();
    EXPECT_EQ(loads.count(), 1);
}

} // namespace
} // namespace orvane::settings
