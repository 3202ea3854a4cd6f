#include "goals_fixture.h"
#include "keyboard_probe.h"
#include "language_guard.h"
#include "cloud/backend/backend_client.h"
#include "cloud/backend_fake_secret_store.h"
#include "support/test_app_context.h"
#include "ui/context/app_context.h"
#include "ui/pages/goals/goals_context.h"
#include "overlay_probe.h"
#include "ui/kit/chip.h"
#include "ui/kit/overlay.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/goals/goal_card.h"
#include "ui/pages/goals/goal_dialog.h"
#include "ui/pages/goals/goal_history.h"
#include "ui/pages/goals/goal_sheets.h"
#include "ui/pages/goals/goal_suggestions.h"
#include "ui/pages/goals/goals_for_home.h"
#include "ui/pages/goals/goals_page.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class GoalViews : public test::GoalsFixture {
public:
    void TearDown() override
    {
        page.reset();
        GoalsFixture::TearDown();
    }

    GoalsPage& showPage(GoalSuggestionSource suggestions = {})
    {
        page = std::make_unique<GoalsPage>(GoalsContext{worker(), clock(), makeProviders(), std::move(suggestions)});
        page->resize(900, 700);
        page->show();
        settle();
        return *page;
    }

    QStringList cardTitles()
    {
        settle();
        QStringList titles;
        for (GoalCard* card : page->cards())
            if (card->parentWidget()->isVisibleTo(page.get()))
                titles << card->goal().title;
        return titles;
    }

    template <typename T>
    T* openForm() const
    {
        return test::openForm<T>(*page);
    }

    // Answers the open delete question.
    void answerDelete(bool yes)
    {
        for (Overlay* overlay : page->findChildren<Overlay*>()) {
            auto* confirm = overlay->content()->findChild<QPushButton*>(u"confirmDelete"_s);
            if (overlay->isFinished() || !confirm)
                continue;
            if (yes)
                confirm->click();
            else
                overlay->dismiss();
        }
        settle();
    }

    QString takeMessage() const { return test::takeMessage(page.get()); }

    std::unique_ptr<GoalsPage> page;
};

// ---- dialog ----

struct GoalFormCase {
    const char* name;
    std::function<void(GoalForm&)> edit;
    bool canSave;
    std::optional<QString> savedKey;
};

class GoalFormCases : public ::testing::TestWithParam<GoalFormCase> {};

TEST_P(GoalFormCases, SavesOnlyWithATitleAndWhatTheMetricMeasures)
{
    GoalForm form = GoalForm::fromGoal(std::nullopt);
    form.title = u"Focus"_s;
    GetParam().edit(form);
    EXPECT_EQ(form.canSave(), GetParam().canSave);
    if (form.canSave()) {
        EXPECT_EQ(form.toGoal(std::nullopt, QDateTime::currentDateTime()).metricKey, GetParam().savedKey);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoalFormCases, ::testing::Values(
    GoalFormCase{"category_without_category", [](GoalForm&) {}, false, std::nullopt},
    GoalFormCase{"categories_in_chosen_order", [](GoalForm& f) { f.setCategoryChosen(u"b"_s, true); f.setCategoryChosen(u"a"_s, true); }, true, u"b,a"_s},
    GoalFormCase{"unchosen_category_gone", [](GoalForm& f) { f.setCategoryChosen(u"b"_s, true); f.setCategoryChosen(u"a"_s, true); f.setCategoryChosen(u"b"_s, false); }, true, u"a"_s},
    GoalFormCase{"blank_title", [](GoalForm& f) { f.title = u"   "_s; f.setCategoryChosen(u"a"_s, true); }, false, std::nullopt},
    GoalFormCase{"app_without_item", [](GoalForm& f) { f.setMetricType(u"app"_s); }, false, std::nullopt},
    GoalFormCase{"task_with_item", [](GoalForm& f) { f.setMetricType(u"task"_s); f.metricKey = u"t1"_s; }, true, u"t1"_s},
    GoalFormCase{"total_drops_earlier_key", [](GoalForm& f) { f.setMetricType(u"app"_s); f.metricKey = u"code"_s; f.metricType = u"total"_s; }, true, std::nullopt},
    GoalFormCase{"manual_needs_nothing", [](GoalForm& f) { f.setMetricType(u"manual"_s); }, true, std::nullopt},
    GoalFormCase{"switching_metric_clears_categories", [](GoalForm& f) { f.setCategoryChosen(u"a"_s, true); f.setMetricType(u"app"_s); f.setMetricType(u"category"_s); }, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoalViews, EditingKeepsWhatTheDialogDoesNotShow)
{
    Goal stored;
    stored.id = u"g1"_s;
    stored.title = u"Study"_s;
    stored.metricType = u"category"_s;
    stored.metricKey = u"work,study,work"_s;
    stored.targetMinutes = 600; // beyond the slider, from another device
    stored.currentStreak = 4;
    stored.longestStreak = 9;
    stored.sortOrder = 3;
    stored.isActive = false;
    stored.createdAt = clock().now().addDays(-10);
    stored.lastAchievedAt = clock().now().addDays(-1);

    const GoalForm form = GoalForm::fromGoal(stored);
    EXPECT_EQ(form.categories, (QStringList{u"work"_s, u"study"_s}));
    EXPECT_FALSE(form.metricKey);
    EXPECT_EQ(form.description, QString());
    const Goal saved = form.toGoal(stored, clock().now());
    EXPECT_EQ(saved.id, stored.id);
    EXPECT_EQ(saved.targetMinutes, 600);
    EXPECT_EQ(saved.metricKey, u"work,study"_s);
    EXPECT_EQ(saved.currentStreak, 4);
    EXPECT_EQ(saved.longestStreak, 9);
    EXPECT_EQ(saved.sortOrder, 3);
    EXPECT_FALSE(saved.isActive);
    EXPECT_EQ(saved.createdAt, stored.createdAt);
    EXPECT_EQ(saved.lastAchievedAt, stored.lastAchievedAt);
    EXPECT_EQ(saved.updatedAt, clock().now());

    Goal app = stored;
    app.metricType = u"app"_s;
    app.metricKey = u"code"_s;
    EXPECT_EQ(GoalForm::fromGoal(app).metricKey, u"code"_s);
}

TEST_F(GoalViews, NewDialogStartsEmptyAndSaveFollowsTitleAndCategory)
{
    test::LanguageGuard english(Language::English);
    showPage();
    GoalDialog dialog(worker(), clock(), std::nullopt);
    settle();
    EXPECT_EQ(dialog.condition()->currentIndex(), 0);
    EXPECT_EQ(dialog.period()->currentIndex(), 0);
    EXPECT_TRUE(dialog.metricChips().first()->isChecked());
    EXPECT_EQ(dialog.targetLabel()->text(), u"Target Duration: 1h"_s);
    EXPECT_FALSE(dialog.saveButton()->isEnabled());

    dialog.titleField()->setText(u"  Focus "_s);
    EXPECT_FALSE(dialog.saveButton()->isEnabled()) << "no category chosen yet";
    ASSERT_FALSE(dialog.categoryChips().isEmpty());
    dialog.categoryChips().first()->click();
    EXPECT_TRUE(dialog.saveButton()->isEnabled());
    dialog.titleField()->setText(u"   "_s);
    EXPECT_FALSE(dialog.saveButton()->isEnabled());

    dialog.slider()->setValue(19);
    EXPECT_EQ(dialog.targetLabel()->text(), u"Target Duration: 1h 35m"_s);
}

// "Create Goal" opens with the focus on the title, not on the dialog's frame, and Tab leaves the description as it
// leaves any field.
TEST_F(GoalViews, CreateGoalOpensOnItsTitleAndTabLeavesTheDescription)
{
    test::LanguageGuard english(Language::English);
    showPage();
    page->findChild<QToolButton*>(u"createGoalButton"_s)->click();
    settle();
    auto* dialog = openForm<GoalDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(page->window()->focusWidget(), dialog->titleField());
    test::expectAFormsTextArea(*dialog->descriptionField(), u"Description (optional)"_s);

    // The category chips, filled in once loaded, come where they stand: after the metrics, before the slider.
    ASSERT_FALSE(dialog->categoryChips().isEmpty());
    const QList<QWidget*> reached = test::tabChain(*dialog->metricChips().last(), 40);
    const qsizetype chip = reached.indexOf(dialog->categoryChips().first());
    const qsizetype slider = reached.indexOf(dialog->slider());
    const auto cancel = std::find_if(reached.begin(), reached.end(), [](const QWidget* w) {
        const auto* button = qobject_cast<const QPushButton*>(w);
        return button && button->text() == u"Cancel"_s;
    });
    ASSERT_NE(cancel, reached.end());
    EXPECT_EQ(chip, 0);
    EXPECT_LT(chip, slider);
    EXPECT_LT(slider, cancel - reached.begin());
    Overlay::containing(dialog)->dismiss();
    settle();
}

TEST_F(GoalViews, ItemSelectorOffersTasksNotCategoriesAndAppsBeforeSites)
{
    Tasks category;
    category.title = u"Work"_s;
    category.taskType = u"category"_s;
    category.createdAt = clock().now();
    const QString categoryId = store().tasks().insertTask(category);
    Tasks task;
    task.title = u"Report"_s;
    task.parentId = categoryId;
    task.createdAt = clock().now();
    store().tasks().insertTask(task);
    QList<MetricOption> tasks = store().ask<GoalOptionsAnswer>({u"task"_s}).options;
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks.first().label, u"Report"_s);

    UsageEvent site = test::appEvent(u"example.com"_s, clock().now().addSecs(-7200), 600);
    site.category = u"site"_s;
    store().usageEvents().insertEvents({test::appEvent(u"code"_s, clock().now().addSecs(-3600), 60), site});
    const QList<MetricOption> apps = store().ask<GoalOptionsAnswer>({u"app"_s}).options;
    ASSERT_EQ(apps.size(), 2);
    EXPECT_EQ(apps[0].key, u"code"_s);
    EXPECT_EQ(apps[1].key, u"example.com"_s);
    EXPECT_TRUE(store().ask<GoalOptionsAnswer>({u"total"_s}).options.isEmpty());
}

// ---- page ----

TEST_F(GoalViews, FilterChipsFilterAndTheSelectedChipReturnsToAll)
{
    test::LanguageGuard english(Language::English);
    const QString read = addGoal({.title = u"Read"_s, .metricType = u"manual"_s, .target = 30, .sortOrder = 0});
    addGoal({.title = u"Exercise"_s, .metricType = u"manual"_s, .period = u"weekly"_s, .sortOrder = 1});
    addGoal({.title = u"Social"_s, .targetType = u"decrease"_s, .sortOrder = 2});
    addRecord(read, 0, 30, 30, false);
    showPage();
    EXPECT_EQ(cardTitles(), (QStringList{u"Read"_s, u"Exercise"_s, u"Social"_s}));

    QList<Chip*> chips = page->filterChips();
    ASSERT_EQ(chips.size(), 7);
    chips[1]->click(); // Achieved: the decrease goal at 0 minutes and the logged reading
    EXPECT_EQ(cardTitles(), (QStringList{u"Read"_s, u"Social"_s}));
    EXPECT_TRUE(page->filterChips()[1]->isChecked());
    page->filterChips()[6]->click(); // Weekly
    EXPECT_EQ(cardTitles(), QStringList{u"Exercise"_s});
    page->filterChips()[6]->click();
    EXPECT_EQ(page->filter(), goals::GoalFilter::All);
    EXPECT_EQ(cardTitles().size(), 3);

    store().goals().deleteGoal(read);
    page->filterChips()[6]->click();
    page->filterChips()[4]->click(); // No more than
    EXPECT_FALSE(page->noMatchShown());
}

TEST_F(GoalViews, EmptyAndFailedListsShowTheirViews)
{
    showPage();
    EXPECT_EQ(page->view(), GoalsPage::View::Empty);
    execute(u"ALTER TABLE goals RENAME TO goals_away"_s);
    page->providers().list->invalidate();
    settle();
    EXPECT_EQ(page->view(), GoalsPage::View::Error);
    execute(u"ALTER TABLE goals_away RENAME TO goals"_s);
    page->findChild<QPushButton*>(u"goalsRetry"_s)->click();
    settle();
    EXPECT_EQ(page->view(), GoalsPage::View::Empty);
}

TEST_F(GoalViews, SwipeDeleteAsksAndAFailedDeletePutsTheRowBack)
{
    test::LanguageGuard english(Language::English);
    const QString keep = addGoal({.title = u"Keep"_s, .sortOrder = 0});
    const QString drop = addGoal({.title = u"Drop"_s, .sortOrder = 1});
    showPage();

    page->swipeDelete(keep);
    settle();
    answerDelete(false);
    EXPECT_EQ(cardTitles(), (QStringList{u"Keep"_s, u"Drop"_s}));

    execute(u"CREATE TEMP TRIGGER refuse BEFORE UPDATE OF is_deleted ON goals BEGIN SELECT RAISE(ABORT, 'disk is full'); END"_s);
    page->swipeDelete(drop);
    settle();
    answerDelete(true);
    EXPECT_EQ(cardTitles(), (QStringList{u"Keep"_s, u"Drop"_s}));
    EXPECT_EQ(takeMessage(), u"Could not delete the goal: disk is full"_s);

    execute(u"DROP TRIGGER refuse"_s);
    page->swipeDelete(drop);
    settle();
    answerDelete(true);
    EXPECT_EQ(cardTitles(), QStringList{u"Keep"_s});
    EXPECT_FALSE(store().goals().getGoalById(drop));
}

// A screen reader does on a card what the pointer does: Press opens its sheet (with Edit Goal and Delete Goal),
// and Delete Goal asks first, as a swipe of the row does.
TEST_F(GoalViews, ACardsAccessibleActionsOpenAndDeleteItAsThePointerDoes)
{
    test::LanguageGuard english(Language::English);
    const QString id = addGoal({.title = u"Read"_s});
    showPage();
    ASSERT_EQ(page->cards().size(), 1);
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(page->cards().first());
    ASSERT_TRUE(card && card->actionInterface());
    EXPECT_EQ(card->text(QAccessible::Name), u"Read"_s);
    EXPECT_EQ(card->actionInterface()->actionNames(),
              (QStringList{QAccessibleActionInterface::pressAction(), u"Delete Goal"_s}));

    card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    auto* sheet = openForm<GoalDetailSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(sheet->deleteButton())->actionInterface());
    Overlay::containing(sheet)->dismiss();
    settle();

    card = QAccessible::queryAccessibleInterface(page->cards().first());
    card->actionInterface()->doAction(u"Delete Goal"_s);
    settle();
    answerDelete(false);
    EXPECT_EQ(cardTitles(), QStringList{u"Read"_s});
    card = QAccessible::queryAccessibleInterface(page->cards().first());
    card->actionInterface()->doAction(u"Delete Goal"_s);
    settle();
    answerDelete(true);
    EXPECT_TRUE(cardTitles().isEmpty());
    EXPECT_FALSE(store().goals().getGoalById(id));
}

TEST_F(GoalViews, QuickLogOnlyOnManualCardsAndWithinTheDay)
{
    const QString read = addGoal({.title = u"Read"_s, .metricType = u"manual"_s, .target = 30, .sortOrder = 0});
    addGoal({.title = u"Focus"_s, .sortOrder = 1});
    showPage();
    ASSERT_EQ(page->cards().size(), 2);
    EXPECT_EQ(page->cards()[1]->quickLog(), nullptr);
    QuickLogInput* log = page->cards()[0]->quickLog();
    ASSERT_NE(log, nullptr);

    log->stepButton(-30)->click();
    EXPECT_EQ(log->field()->text(), QString());
    log->stepButton(30)->click();
    log->stepButton(30)->click();
    EXPECT_EQ(log->field()->text(), u"60"_s);

    log->field()->setText(u"2000"_s); // more than a day
    log->submitButton()->click();
    settle();
    EXPECT_FALSE(store().goals().getGoalRecordForDate(read, clock().now().date()));

    page->cards()[0]->quickLog()->field()->setText(u"45"_s);
    page->cards()[0]->quickLog()->submitButton()->click();
    settle();
    EXPECT_EQ(store().goals().getGoalRecordForDate(read, clock().now().date())->actualMinutes, 45);
    EXPECT_EQ(page->cards()[0]->progressText(), u"45 / 30 min"_s);
    EXPECT_EQ(page->cards()[0]->quickLog()->field()->text(), QString());
}

// Minutes typed while another program holds the store locked are refused and stay typed; Return again, once the
// lock is gone, logs them and only then empties the field.
TEST_F(GoalViews, MinutesTheLockRefusesStayInTheQuickLogForTheNextReturn)
{
    const QString read = addGoal({.title = u"Read"_s, .metricType = u"manual"_s, .target = 30});
    reopen(StoreOptions{.busyTimeoutMs = 20});
    worker().wait([](SqliteService& opened) { opened.open(); });
    SQLite::Database otherProgram(worker().databasePath().toStdString(), SQLite::OPEN_READWRITE);
    showPage();
    const auto field = [&] { return page->cards()[0]->quickLog()->field(); };
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    field()->setFocus();
    QTest::keyClicks(field(), u"45"_s);

    otherProgram.exec("BEGIN EXCLUSIVE");
    QTest::keyClick(field(), Qt::Key_Return);
    settle();
    const QString refused = test::takeMessage(page.get());
    EXPECT_TRUE(refused.contains(u"database is locked"_s)) << refused.toStdString();
    EXPECT_EQ(field()->text(), u"45"_s) << "what was typed is gone";
    otherProgram.exec("COMMIT");

    QTest::keyClick(field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(store().goals().getGoalRecordForDate(read, clock().now().date())->actualMinutes, 45);
    EXPECT_EQ(field()->text(), QString());
    EXPECT_TRUE(field()->hasFocus());
}

// Minutes logged with Return leave the focus in the field, where the next minutes are typed: the card shows what
// was stored at once all the same, as after the check button. A log replaces the day's minutes.
TEST_F(GoalViews, ACardShowsTheMinutesStoredWhetherReturnOrTheCheckButtonLoggedThem)
{
    test::LanguageGuard english(Language::English);
    const QString learn = addGoal({.title = u"Learn new skill 1 hour daily"_s, .metricType = u"manual"_s, .target = 60});
    const QString read = addGoal({.title = u"Read 30 minutes daily"_s, .metricType = u"manual"_s, .target = 30,
                                  .sortOrder = 1});
    showPage();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    const auto card = [&](int index) { return page->cards().at(index); };
    const auto stored = [&](const QString& goal) {
        return store().goals().getGoalRecordForDate(goal, clock().now().date())->actualMinutes;
    };
    const auto typeAndReturn = [&](int index, const QString& minutes) {
        QLineEdit* field = card(index)->quickLog()->field();
        field->setFocus();
        QTest::keyClicks(field, minutes);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    };

    typeAndReturn(0, u"45"_s);
    EXPECT_EQ(stored(learn), 45);
    EXPECT_EQ(card(0)->progressText(), u"45 / 60 min"_s);
    EXPECT_EQ(card(0)->ring()->centreText(), u"75%"_s);
    EXPECT_EQ(card(0)->quickLog()->field()->text(), QString());
    EXPECT_TRUE(card(0)->quickLog()->field()->hasFocus());

    QTest::keyClicks(card(1)->quickLog()->field(), u"35"_s);
    QTest::mouseClick(card(1)->quickLog()->submitButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(card(1)->progressText(), u"35 / 30 min"_s);
    typeAndReturn(1, u"40"_s);
    EXPECT_EQ(stored(read), 40);
    EXPECT_EQ(card(1)->progressText(), u"40 / 30 min"_s);
    EXPECT_EQ(card(1)->ring()->centreText(), QString()) << "an achieved goal shows its check mark";
}

// A sync that changes the goal, and its minutes, while minutes are typed into its card: the card shows it at once,
// and the typing goes on where it was.
TEST_F(GoalViews, ACardTypedIntoShowsWhatASyncStored)
{
    test::LanguageGuard english(Language::English);
    const QString read = addGoal({.title = u"Read"_s, .metricType = u"manual"_s, .target = 30});
    showPage();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    QLineEdit* field = page->cards().first()->quickLog()->field();
    field->setFocus();
    QTest::keyClicks(field, u"25"_s);

    Goal renamed = *store().goals().getGoalById(read);
    renamed.title = u"Read a book"_s;
    store().goals().updateGoal(renamed);
    addRecord(read, 0, 20, 30, false);
    publish({u"goals"_s, u"goal_records"_s});

    GoalCard* card = page->cards().first();
    EXPECT_EQ(card->progressText(), u"20 / 30 min"_s);
    EXPECT_EQ(card->accessibleName(), u"Read a book"_s);
    EXPECT_EQ(card->quickLog()->field(), field);
    EXPECT_EQ(field->accessibleName(), u"Log minutes Read a book"_s);
    EXPECT_EQ(field->text(), u"25"_s);
    EXPECT_TRUE(field->hasFocus());
}

// Minutes above what the goal's period holds are refused with the limit, and stay typed to be mended.
struct QuickLogLimitCase {
    const char* name;
    const char* period;
    Language language;
    bool byReturn; // else the check button
    const char16_t* said;
};

class QuickLogLimit : public GoalViews, public ::testing::WithParamInterface<QuickLogLimitCase> {};

TEST_P(QuickLogLimit, StoresNothingAndSaysTheLimit)
{
    test::LanguageGuard language(GetParam().language);
    const QString goal = addGoal({.title = u"Read"_s, .metricType = u"manual"_s, .target = 30,
                                  .period = QString::fromLatin1(GetParam().period)});
    showPage();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    QuickLogInput* log = page->cards().first()->quickLog();
    log->field()->setFocus();
    QTest::keyClicks(log->field(), u"20000"_s);
    if (GetParam().byReturn)
        QTest::keyClick(log->field(), Qt::Key_Return);
    else
        QTest::mouseClick(log->submitButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(takeMessage(), QString::fromUtf16(GetParam().said));
    EXPECT_FALSE(store().goals().getGoalRecordForDate(goal, clock().now().date()));
    EXPECT_EQ(page->cards().first()->quickLog()->field()->text(), u"20000"_s);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuickLogLimit, ::testing::Values(
    QuickLogLimitCase{"daily_by_return", "daily", Language::English, true, u"At most 1440 minutes can be logged for a day"},
    QuickLogLimitCase{"weekly_by_check_button", "weekly", Language::Chinese, false, u"每周最多可记录 10080 分钟"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each hand-logged goal's card has the same quick-log buttons: a screen reader hears whose minutes each logs.
TEST_F(GoalViews, TheQuickLogsControlsNameTheirGoal)
{
    addGoal({.title = u"Read"_s, .metricType = u"manual"_s, .target = 30, .sortOrder = 0});
    addGoal({.title = u"Walk"_s, .metricType = u"manual"_s, .target = 30, .sortOrder = 1});
    showPage();
    ASSERT_EQ(page->cards().size(), 2);
    for (GoalCard* card : page->cards()) {
        const QString goal = card->accessibleName();
        ASSERT_NE(card->quickLog(), nullptr);
        EXPECT_EQ(test::stopNamesIn(*card->quickLog()),
                  (QStringList{u"-30 "_s + goal, u"-15 "_s + goal, u"Log minutes "_s + goal, u"+15 "_s + goal,
                               u"+30 "_s + goal, u"Log minutes "_s + goal}));
    }
}

TEST_F(GoalViews, DropReordersTheWholeListAroundHiddenGoals)
{
    addGoal({.title = u"A"_s, .period = u"weekly"_s, .sortOrder = 0});
    addGoal({.title = u"B"_s, .sortOrder = 1});
    addGoal({.title = u"C"_s, .sortOrder = 2});
    showPage();
    page->chooseFilter(goals::GoalFilter::Daily);
    page->dropGoal(1, 0);
    settle();
    EXPECT_EQ(listedTitles(), (QStringList{u"A"_s, u"C"_s, u"B"_s}));
    EXPECT_EQ(cardTitles(), (QStringList{u"C"_s, u"B"_s}));
}

TEST_F(GoalViews, AiSuggestionsCreateTheChosenGoalOrSayWhyNot)
{
    test::LanguageGuard english(Language::English);
    GoalSuggestion focus;
    focus.title = u"Focus before noon"_s;
    focus.reason = u"Mornings are your busiest hours"_s;
    focus.metricType = u"category"_s;
    focus.metricKey = u"work"_s;
    focus.targetMinutes = 120;
    GoalSuggestion social;
    social.title = u"Less video"_s;
    social.targetType = u"decrease"_s;
    std::optional<QList<GoalSuggestion>> answer; // nothing: the advisor fails
    showPage([&answer]() -> QCoro::Task<QList<GoalSuggestion>> {
        if (!answer)
            throw std::runtime_error("proxy unreachable");
        co_return QList<GoalSuggestion>(*answer); // a copy: co_return of an lvalue moves it
    });
    const auto anyOpen = [this] {
        for (Overlay* overlay : page->findChildren<Overlay*>())
            if (!overlay->isFinished())
                return true;
        return false;
    };

    page->showAiSuggestions();
    settle();
    EXPECT_EQ(takeMessage(), u"No suggestions yet, please accumulate more usage data: proxy unreachable"_s);
    EXPECT_FALSE(anyOpen()) << "the progress card is gone";

    answer = QList<GoalSuggestion>{};
    page->showAiSuggestions();
    EXPECT_EQ(takeMessage(), u"No suggestions yet, please accumulate more usage data"_s);

    answer = QList<GoalSuggestion>{focus, social};
    page->showAiSuggestions();
    settle();
    auto* form = openForm<GoalSuggestionsForm>();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->tiles().size(), 2);
    Overlay::containing(form)->dismiss();
    settle();
    EXPECT_TRUE(store().goals().getAllGoals().isEmpty());

    page->showAiSuggestions();
    settle();
    ASSERT_NE(openForm<GoalSuggestionsForm>(), nullptr);
    openForm<GoalSuggestionsForm>()->tiles()[0]->click();
    settle();
    const QList<Goal> goals = store().goals().getAllGoals();
    ASSERT_EQ(goals.size(), 1);
    EXPECT_EQ(goals[0].title, u"Focus before noon"_s);
    EXPECT_EQ(goals[0].metricKey, u"work"_s);
    EXPECT_EQ(goals[0].targetMinutes, 120);
    EXPECT_EQ(cardTitles(), QStringList{u"Focus before noon"_s});
}

// Without a signed-in account (no backend client, or one that is not configured) the AI has nothing to ask: the
// suggestions say that they need an account, instead of asking for more usage data.
TEST_F(GoalViews, AiSuggestionsSayThatTheyNeedAnAccount)
{
    test::LanguageGuard english(Language::English);
    test::TestAppContext app(clock(), worker(), dataPath());
    test::FakeSecretStore secrets;
    BackendClient unconfigured(BackendConfig{}, secrets, clock(), worker().dataGeneration());
    for (BackendClient* client : {static_cast<BackendClient*>(nullptr), &unconfigured}) {
        app.context().setBackendClient(client);
        page = std::make_unique<GoalsPage>(GoalsContext::from(app.context()));
        page->show();
        settle();
        page->showAiSuggestions();
        settle();
        EXPECT_EQ(takeMessage(), u"AI features need an account"_s) << (client ? "unconfigured" : "no client");
        page.reset();
    }
    app.context().setBackendClient(nullptr);
}

TEST_F(GoalViews, HomeStripReadsTheSameProvidersAndOpensTheirSheets)
{
    test::LanguageGuard english(Language::English);
    const QString read = addGoal({.title = u"Read"_s, .metricType = u"manual"_s, .target = 40});
    showPage();
    GoalsForHome home(worker(), clock(), providers);
    home.setHost(page.get());
    test::runTask(providers.progress->logManualProgress(read, 30));
    settle();
    ASSERT_TRUE(home.progress());
    EXPECT_DOUBLE_EQ(home.progress()->value(read).progress, 0.75);
    EXPECT_EQ(home.goals().value()->size(), 1);

    home.openGoalDetail(*store().goals().getGoalById(read), std::nullopt);
    settle();
    auto* sheet = openForm<GoalDetailSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->figureText(1), u"75%"_s);
    Overlay::containing(sheet)->dismiss();
    settle();

    home.openGoalsPage();
    settle();
    auto* goalsPage = openForm<GoalsPage>();
    ASSERT_NE(goalsPage, nullptr);
    EXPECT_EQ(goalsPage->providers().list, providers.list);
    goalsPage->findChild<QToolButton*>(u"goalsBack"_s)->click();
    settle();
    EXPECT_EQ(openForm<GoalsPage>(), nullptr);
}

// ---- detail sheet and history ----

// A screen reader names every stop Tab meets, and the window shows where the focus is in both themes: the chips,
// the cards and the buttons of the page.
TEST_F(GoalViews, EveryStopOfTheKeysIsNamedAndDrawsItsFocus)
{
    test::LanguageGuard english(Language::English);
    addGoal({.title = u"Read"_s});
    addGoal({.title = u"Walk"_s});
    showPage();
    test::expectEveryTabStopNamed(*page, 40);
    test::expectEveryTabStopDrawsItsFocus(*page, 40);
}

// Tab reaches each card in the list's order; Enter opens its sheet, which a screen reader hears by the goal's title.
TEST_F(GoalViews, TabReachesEachCardAndEnterOpensItsNamedSheet)
{
    test::LanguageGuard english(Language::English);
    addGoal({.title = u"Read"_s});
    addGoal({.title = u"Walk"_s});
    showPage();
    QStringList reached;
    for (QWidget* widget : test::tabChain(*page, 30)) {
        if (auto* card = qobject_cast<GoalCard*>(widget))
            reached << card->goal().title;
    }
    EXPECT_EQ(reached, cardTitles());

    const QList<GoalCard*> cards = page->cards();
    const auto walk = std::ranges::find_if(cards, [](GoalCard* card) { return card->goal().title == u"Walk"_s; });
    ASSERT_NE(walk, cards.end());
    test::focusInActiveWindow(**walk);
    QTest::keyClick(*walk, Qt::Key_Return);
    settle();
    auto* sheet = openForm<GoalDetailSheet>();
    ASSERT_NE(sheet, nullptr);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(sheet->parentWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), u"Walk"_s);
}

TEST_F(GoalViews, DetailSheetFiguresAndDeleteAfterConfirmation)
{
    test::LanguageGuard english(Language::English);
    const QString id = addGoal({.title = u"Focus"_s, .target = 150});
    Goal goal = *store().goals().getGoalById(id);
    goal.currentStreak = 1;
    showPage();
    {
        GoalDetailSheet sheet(worker(), clock(), *providers.list, goal, std::nullopt);
        settle();
        EXPECT_EQ(sheet.figureText(0), u"1 days"_s);
        EXPECT_EQ(sheet.figureText(1), u"--"_s);
        EXPECT_EQ(sheet.figureText(2), u"2h 30m"_s);
        EXPECT_EQ(sheet.findChild<QLabel*>(u"goalDescription"_s), nullptr);
        EXPECT_FALSE(sheet.chart()->hasData());
    }
    GoalDetailSheet::show(page.get(), worker(), clock(), *providers.list, goal, GoalEvaluation{75, 150, 0.5, false});
    settle();
    auto* sheet = openForm<GoalDetailSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->figureText(1), u"50%"_s);
    sheet->deleteButton()->click();
    settle();
    answerDelete(false);
    EXPECT_NE(openForm<GoalDetailSheet>(), nullptr) << "a cancelled delete keeps the sheet";
    openForm<GoalDetailSheet>()->deleteButton()->click();
    settle();
    answerDelete(true);
    EXPECT_EQ(openForm<GoalDetailSheet>(), nullptr);
    EXPECT_FALSE(store().goals().getGoalById(id));
    EXPECT_TRUE(cardTitles().isEmpty());
}

TEST_F(GoalViews, DetailSheetEditsThroughTheDialogAndViewAllSwapsToTheHistory)
{
    const QString id = addGoal({.title = u"Focus"_s, .metricType = u"manual"_s, .target = 45});
    showPage();
    const Goal goal = *store().goals().getGoalById(id);

    GoalDetailSheet::show(page.get(), worker(), clock(), *providers.list, goal, std::nullopt);
    settle();
    openForm<GoalDetailSheet>()->editButton()->click();
    settle();
    auto* dialog = openForm<GoalDialog>();
    ASSERT_NE(dialog, nullptr);
    Overlay::containing(dialog)->dismiss();
    settle();
    ASSERT_NE(openForm<GoalDetailSheet>(), nullptr) << "closing the dialog keeps the sheet";

    openForm<GoalDetailSheet>()->editButton()->click();
    settle();
    openForm<GoalDialog>()->titleField()->setText(u"Deep focus"_s);
    openForm<GoalDialog>()->saveButton()->click();
    settle();
    EXPECT_EQ(openForm<GoalDetailSheet>(), nullptr);
    EXPECT_EQ(store().goals().getGoalById(id)->title, u"Deep focus"_s);
    EXPECT_EQ(cardTitles(), QStringList{u"Deep focus"_s});

    page->openDetail(id);
    settle();
    openForm<GoalDetailSheet>()->viewAllButton()->click();
    settle();
    EXPECT_EQ(openForm<GoalDetailSheet>(), nullptr);
    auto* history = openForm<GoalHistoryView>();
    ASSERT_NE(history, nullptr);
    Overlay::containing(history)->dismiss();
    settle();
    EXPECT_EQ(openForm<GoalDetailSheet>(), nullptr) << "closing the history returns to the page";
}

TEST_F(GoalViews, SevenDayChartScalesEachBarToItsOwnTarget)
{
    const QString id = addGoal({.title = u"Focus"_s});
    addRecord(id, 0, 120, 60, false);
    addRecord(id, 1, 30, 60, false);
    addRecord(id, 2, 10, 0, false);
    addRecord(id, 7, 60, 60, true); // before the seven days
    SevenDayChart chart(worker(), clock(), id);
    settle();
    EXPECT_EQ(chart.barHeights(), (QList<int>{4, 4, 4, 4, 4, 25, 50}));
}

TEST_F(GoalViews, HistoryShowsItsFiguresOrWhyItCouldNotLoad)
{
    test::LanguageGuard english(Language::English);
    const QString id = addGoal({.title = u"Focus"_s});
    addRecord(id, 0, 70, 60, true);
    addRecord(id, 3, 10, 60, false);
    addRecord(id, 5, 90, 60, true);
    Goal goal = *store().goals().getGoalById(id);
    goal.longestStreak = 6;
    {
        GoalHistoryView view(worker(), clock(), goal);
        settle();
        EXPECT_EQ(view.state(), GoalHistoryView::State::Loaded);
        EXPECT_EQ(view.figureText(0), u"66%"_s);
        EXPECT_EQ(view.figureText(1), u"2"_s);
        EXPECT_EQ(view.figureText(2), u"6 days"_s);
    }
    execute(u"DROP TABLE goal_records"_s);
    GoalHistoryView failed(worker(), clock(), goal);
    settle();
    EXPECT_EQ(failed.state(), GoalHistoryView::State::Failed);
    EXPECT_TRUE(failed.errorText().startsWith(u"Could not load the history: "_s));
    EXPECT_EQ(failed.figureText(0), u"0%"_s);
    SevenDayChart chart(worker(), clock(), id);
    settle();
    EXPECT_FALSE(chart.hasData());
}

} // namespace
} // namespace orvane
