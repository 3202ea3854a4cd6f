#include "support/test_environment.h"
#include "cloud/backend/backend_client.h"
#include "cloud/backend_fake_secret_store.h"
#include "cloud/backend_task_runner.h"
#include "keyboard_probe.h"
#include "language_guard.h"
#include "support/standin/standin_server.h"
#include "support/store_test.h"
#include "ui/pages/auth/auth_flow.h"
#include "ui/pages/auth/consent_row.h"
#include "ui/pages/auth/verification_waiting_view.h"
#include "ui/pages/onboarding/auth_step.h"
#include "ui/pages/onboarding/choice_button.h"
#include "ui/pages/onboarding/onboarding_page.h"
#include "ui/pages/onboarding/preferences_step.h"
#include "ui/pages/onboarding/scenario_step.h"
#include "ui/providers/locale_notifier.h"
#include "ui/providers/theme_mode_notifier.h"
#include "ui/providers/user_profile_state.h"
#include "ui/text/language_switcher.h"

#include <QAccessible>
#include <QApplication>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class OnboardingTest : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        server = std::make_unique<test::StandinServer>();
        client = std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()),
                                                 secrets, clock(), worker().dataGeneration());
        test::runTask(client->initialize());
        locale = std::make_unique<LocaleNotifier>(worker());
        theme = std::make_unique<ThemeModeNotifier>(worker());
        waitForStoreJobs(); // the stored language and theme
        switcher = std::make_unique<LanguageSwitcher>(*locale, QStringList{u"en-US"_s});
        profile = std::make_unique<UserProfileState>(*client);
        page = std::make_unique<OnboardingPage>(
            OnboardingPage::Services{worker(), *locale, *theme, client.get(), clock(), profile.get()},
            [this] { ++completions; });
    }
    void TearDown() override
    {
        page.reset();
        profile.reset();
        switcher.reset();
        theme.reset();
        locale.reset();
        client.reset();
        server.reset();
        QCoreApplication::processEvents();
        StoreTest::TearDown();
    }

    AuthStep& auth() { return *page->authStep(); }
    void fillAuth(const QString& email, const QString& password)
    {
        auth().emailField()->setText(email);
        auth().passwordField()->setText(password);
    }
    int requestsTo(const QString& prefix) const
    {
        int n = 0;
        for (const auto& request : server->requests())
            n += request.path.startsWith(prefix);
        return n;
    }

    test::LanguageGuard restoreLanguage{Language::English};
    std::unique_ptr<test::StandinServer> server;
    test::FakeSecretStore secrets;
    std::unique_ptr<BackendClient> client;
    std::unique_ptr<LocaleNotifier> locale;
    std::unique_ptr<ThemeModeNotifier> theme;
    std::unique_ptr<LanguageSwitcher> switcher;
    std::unique_ptr<UserProfileState> profile;
    std::unique_ptr<OnboardingPage> page;
    int completions = 0;
};

TEST_F(OnboardingTest, HeaderAndNextFollowTheStep)
{
    struct Expect {
        int step;
        bool back, skip, next;
    };
    const auto check = [this](const Expect& e) {
        EXPECT_EQ(page->currentStep(), e.step);
        EXPECT_EQ(!page->backArrow()->isHidden(), e.back) << "step " << e.step;
        EXPECT_EQ(!page->skipButton()->isHidden(), e.skip) << "step " << e.step;
        EXPECT_EQ(!page->nextButton()->isHidden(), e.next) << "step " << e.step;
    };
    check({0, false, true, true});
    page->resize(1024, 728);
    page->show();
    QCoreApplication::processEvents();
    const QPoint skipAtFirst = page->skipButton()->mapTo(page.get(), QPoint(0, 0));
    page->nextButton()->click();
    check({1, true, true, true});
    QCoreApplication::processEvents();
    EXPECT_EQ(page->skipButton()->mapTo(page.get(), QPoint(0, 0)), skipAtFirst); // the header stays put
    page->backArrow()->click();
    check({0, false, true, true});
    page->skipButton()->click();
    check({2, true, false, false});
    page->backArrow()->click();
    check({1, true, true, true});
    EXPECT_EQ(completions, 0);
}

// Tab goes through each step as it reads, header first, then the step's choices or fields, then what ends it (Next,
// or "Skip for now" on the last step), with real presses all round.
TEST_F(OnboardingTest, TabGoesThroughEveryStepAsItReads)
{
    page->resize(1024, 1000);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    struct View {
        int step;
        bool form;
        QWidget* last;
        QWidget* inside;
    };
    const View views[] = {
        {0, false, page->nextButton(), page->findChild<PreferencesStep*>()},
        {1, false, page->nextButton(), page->findChild<ScenarioStep*>()},
        {2, false, auth().skipButton(), auth().chooseSignInButton()},
        {2, true, auth().skipButton(), auth().emailField()},
    };
    for (const View& view : views) {
        SCOPED_TRACE(testing::Message() << "step " << view.step << (view.form ? " form" : ""));
        page->goToStep(view.step);
        if (view.form)
            auth().chooseSignInButton()->click();
        QCoreApplication::processEvents();
        QWidget* first = test::firstTabStopIn(*page);
        ASSERT_NE(first, nullptr);
        QList<QWidget*> stops{first};
        stops += test::tabChain(*first, 60);
        test::expectInReadingOrder(stops, *page);
        EXPECT_EQ(stops.last(), view.last);
        EXPECT_TRUE(std::any_of(stops.begin(), stops.end(),
                                [&](QWidget* stop) { return stop == view.inside || view.inside->isAncestorOf(stop); }))
            << "Tab never reaches the step";
    }
}

TEST_F(OnboardingTest, SkipForNowCompletesOnceWithTheChosenScenario)
{
    page->skipButton()->click(); // from step 0 the default scenario stays
    ASSERT_EQ(page->currentStep(), 2);
    auth().skipButton()->click();
    auth().skipButton()->click(); // while the first is being stored
    waitForStoreJobs();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(store().settings().getString(u"user_scenario"_s), u"worker"_s);
    EXPECT_TRUE(store().settings().getBool(u"onboarding_completed"_s, false));
}

TEST_F(OnboardingTest, AChosenScenarioIsStored)
{
    page->nextButton()->click();
    page->scenarioStep()->card(u"freelancer"_s)->click();
    EXPECT_TRUE(page->scenarioStep()->card(u"freelancer"_s)->isChosen());
    EXPECT_FALSE(page->scenarioStep()->card(u"worker"_s)->isChosen());
    page->scenarioStep()->card(u"student"_s)->click();
    page->scenarioStep()->card(u"freelancer"_s)->click();
    // Only the picked card's label is in the accent colour; the one that was left looks like the others.
    const auto labelColor = [this](const QString& key) {
        auto* label = page->scenarioStep()->card(key)->findChild<QLabel*>(u"choiceLabel"_s);
        label->ensurePolished();
        return label->palette().color(QPalette::WindowText);
    };
    EXPECT_NE(labelColor(u"freelancer"_s), labelColor(u"other"_s));
    EXPECT_EQ(labelColor(u"student"_s), labelColor(u"other"_s));
    page->nextButton()->click();
    page->nextButton()->click(); // hidden on the last step; a stray call completes like "Skip for Now"
    waitForStoreJobs();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(store().settings().getString(u"user_scenario"_s), u"freelancer"_s);
}

// Whether a widget lies wholly inside the visible part of the scroll area that holds it.
bool inScrolledView(QWidget* widget)
{
    QCoreApplication::processEvents();
    QWidget* viewport = widget->parentWidget();
    while (viewport && viewport->objectName() != u"qt_scrollarea_viewport"_s)
        viewport = viewport->parentWidget();
    return viewport && widget->isVisible()
        && viewport->rect().contains(QRect(widget->mapTo(viewport, QPoint(0, 0)), widget->size()));
}

// The way out of the cloud step must be reachable without scrolling: the step is as tall as the view it shows,
// not as the tallest of its views (the waiting view).
TEST_F(OnboardingTest, SkipForNowIsInViewWithoutScrolling)
{
    OnboardingPage local(OnboardingPage::Services{worker(), *locale, *theme, nullptr, clock()}, [] {});
    for (OnboardingPage* shown : {page.get(), &local}) { // with a backend, and a build without one
        shown->resize(1024, 560);
        shown->show();
        shown->skipButton()->click();
        EXPECT_TRUE(inScrolledView(shown->authStep()->skipButton())) << (shown == &local ? "no backend" : "backend");
    }

    page->resize(1024, 728); // the default window below the title bar
    for (auto* button : auth().findChildren<QPushButton*>())
        if (button->text() == u"Create Account"_s && button->isVisible()) {
            button->click(); // the form in create-account mode is the tallest choice
            break;
        }
    ASSERT_TRUE(auth().emailField()->isVisible());
    EXPECT_TRUE(inScrolledView(auth().skipButton()));
}

TEST_F(OnboardingTest, LanguageAndThemeApplyAtOnceAndAreStored)
{
    PreferencesStep& prefs = *page->preferencesStep();
    EXPECT_TRUE(prefs.languageButton(PreferencesStep::FollowSystemLanguage)->isChosen());

    prefs.languageButton(PreferencesStep::ChineseLanguage)->click();
    QCoreApplication::sendPostedEvents(); // the language change reaches every widget
    EXPECT_TRUE(isZh());
    EXPECT_EQ(page->nextButton()->text(), u"下一步"_s);
    waitForStoreJobs();
    EXPECT_EQ(store().settings().getString(u"locale_override"_s), u"zh"_s);
    EXPECT_TRUE(prefs.languageButton(PreferencesStep::ChineseLanguage)->isChosen());

    prefs.languageButton(PreferencesStep::FollowSystemLanguage)->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(isZh());
    EXPECT_EQ(page->nextButton()->text(), u"Next"_s);
    waitForStoreJobs();
    EXPECT_EQ(store().settings().getString(u"locale_override"_s), u""_s);

    prefs.themeButton(PreferencesStep::LightTheme)->click();
    EXPECT_EQ(theme->mode(), ThemeMode::Light);
    waitForStoreJobs();
    EXPECT_EQ(store().settings().getString(u"theme_mode"_s), u"light"_s);
    EXPECT_TRUE(prefs.themeButton(PreferencesStep::LightTheme)->isChosen());
    EXPECT_FALSE(prefs.themeButton(PreferencesStep::DarkTheme)->isChosen());
}

TEST_F(OnboardingTest, ScreenReadersNameTheFieldsAndTheBackArrowInTheCurrentLanguage)
{
    page->skipToAuth();
    auth().chooseSignInButton()->click();
    const auto names = [this] {
        return QStringList{auth().emailField()->accessibleName(), auth().passwordField()->accessibleName(),
                           page->backArrow()->accessibleName()};
    };
    EXPECT_EQ(names(), (QStringList{u"Email"_s, u"Password"_s, u"Back"_s}));

    page->preferencesStep()->languageButton(PreferencesStep::ChineseLanguage)->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(names(), (QStringList{u"邮箱"_s, u"密码"_s, u"返回"_s}));
}

TEST_F(OnboardingTest, ScreenReadersNameTheCardsAndTheConsentAndPickThroughTheirActions)
{
    const auto node = [](QObject* widget) { return QAccessible::queryAccessibleInterface(widget); };
    page->nextButton()->click();
    QAccessibleInterface* freelancer = node(page->scenarioStep()->card(u"freelancer"_s));
    EXPECT_EQ(freelancer->text(QAccessible::Name), u"Freelancer"_s);
    EXPECT_TRUE(freelancer->state().checkable);
    EXPECT_FALSE(freelancer->state().checked);
    freelancer->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(freelancer->state().checked);
    EXPECT_EQ(freelancer->text(QAccessible::Name), u"Freelancer"_s) << "the mark is not part of the name";
    freelancer->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(freelancer->state().checked) << "choosing the chosen card again keeps it";
    EXPECT_FALSE(node(page->scenarioStep()->card(u"worker"_s))->state().checked);

    page->nextButton()->click();
    auth().chooseCreateAccountButton()->click();
    EXPECT_EQ(node(auth().consent()->checkBox())->text(QAccessible::Name),
              u"I have read and agree to the Privacy Policy and Terms of Service"_s);
}

TEST_F(OnboardingTest, AFailingWriteShowsTheMessageAndLetsTheUserTryAgain)
{
    execute(u"DROP TABLE app_settings"_s);
    page->skipButton()->click();
    auth().skipButton()->click();
    waitForStoreJobs();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(page->failureMessage()->isHidden());
    EXPECT_EQ(page->failureMessage()->text(), u"Setup failed, please try again"_s);
    EXPECT_EQ(page->currentStep(), 2);
    auth().skipButton()->click(); // not blocked by the first attempt
    waitForStoreJobs();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(page->failureMessage()->isHidden());
}

// Each way on through the cloud step, taken with the keys, leads them into the view it shows: the form's e-mail
// field, the waiting view's first button, and the e-mail field again from there; never on to "Skip for Now" below.
TEST_F(OnboardingTest, TheKeysGoIntoEachViewTheCloudStepShows)
{
    server->setAutoConfirm(false);
    page->resize(1024, 1000);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->goToStep(2);
    test::KeysReached reached;
    auto press = [&](QWidget* control) {
        control->setFocus(Qt::TabFocusReason);
        reached.clear();
        QTest::keyClick(control, Qt::Key_Space);
        QCoreApplication::processEvents();
    };

    press(auth().chooseSignInButton());
    EXPECT_EQ(reached.controls(), QList<QWidget*>{auth().emailField()}) << "after Sign In: " << reached.names();

    press(auth().switchModeButton()); // to creating an account, in the same form
    fillAuth(u"new@example.com"_s, u"fresh secret"_s);
    auth().consent()->setChecked(true);
    press(auth().submitButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return auth().isShowingWaitingView(); }, 30000));
    EXPECT_EQ(reached.controls(), QList<QWidget*>{auth().waitingView()->backButton()})
        << "once the link is sent: " << reached.names();

    press(auth().waitingView()->backButton());
    EXPECT_EQ(reached.controls(), QList<QWidget*>{auth().emailField()}) << "after Back to Login: " << reached.names();
}

TEST_F(OnboardingTest, TheKeysGoIntoTheStepShownWhenTheButtonThatHadThemGoes)
{
    page->resize(1024, 1000);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    const test::KeysReached reached;
    page->goToStep(1);
    page->nextButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->nextButton(), Qt::Key_Return);
    ASSERT_EQ(page->currentStep(), 2);
    EXPECT_EQ(QApplication::focusWidget(), auth().chooseSignInButton()) << "after Next";

    page->goToStep(1);
    page->backArrow()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->backArrow(), Qt::Key_Space);
    ASSERT_EQ(page->currentStep(), 0);
    const QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && page->preferencesStep()->isAncestorOf(focused)) << "after Back";
    const QList<QWidget*> controls = reached.controls();
    EXPECT_TRUE(std::all_of(controls.begin(), controls.end(), [&](QWidget* w) { return w && page->isAncestorOf(w); }))
        << reached.names();
}

TEST_F(OnboardingTest, SignInNeedsNoConsentAndCompletesSignedIn)
{
    const QString id = server->createUser(u"ann@example.com"_s, u"secret!"_s);
    page->skipButton()->click();
    auth().chooseSignInButton()->click();
    ASSERT_TRUE(auth().isFormShown());
    EXPECT_TRUE(auth().consent()->isHidden());
    fillAuth(u" ann@example.com"_s, u"secret!"_s);
    QTest::keyClick(auth().passwordField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return completions == 1; }, 30000));
    const QList<QJsonObject> profiles = server->rows(u"profiles"_s);
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles.first().value("id").toString(), id);
    EXPECT_TRUE(store().settings().getBool(u"onboarding_completed"_s, false));
    // The account views show the user at once: the profile, read before its row existed, is read again.
    EXPECT_TRUE(QTest::qWaitFor([this] { return profile->state().hasValue() && profile->state().value()->has_value(); },
                                5000));
}

TEST_F(OnboardingTest, SignUpAsksConsentThenWaitsAndCanStillBeSkipped)
{
    server->setAutoConfirm(false);
    page->skipButton()->click();
    auth().chooseCreateAccountButton()->click();
    fillAuth(u"new@example.com"_s, u"fresh secret"_s);
    auth().submitButton()->click();
    EXPECT_EQ(auth().errorLabel()->text(), u"Please agree to the Privacy Policy and Terms of Service"_s);

    auth().consent()->setChecked(true);
    auth().submitButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return auth().isShowingWaitingView(); }, 30000));
    EXPECT_TRUE(auth().waitingView()->sentence()->text().contains(u"new@example.com"_s));

    auth().waitingView()->backButton()->click();
    EXPECT_FALSE(auth().isShowingWaitingView());
    EXPECT_EQ(auth().flow().mode(), AuthMode::SignIn);
    EXPECT_TRUE(auth().isFormShown());

    auth().switchModeButton()->click();
    auth().emailField()->setText(u"second@example.com"_s);
    auth().submitButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return auth().isShowingWaitingView(); }, 30000));
    auth().waitingView()->findChildren<QPushButton*>().last()->click(); // "Skip for Now" under the waiting view
    waitForStoreJobs();
    EXPECT_EQ(completions, 1);
}

TEST_F(OnboardingTest, EnterDuringARequestSendsNothingMore)
{
    server->createUser(u"ann@example.com"_s, u"secret!"_s);
    server->setDelay(u"/auth/v1/token"_s, 300);
    page->skipButton()->click();
    auth().chooseSignInButton()->click();
    fillAuth(u"ann@example.com"_s, u"secret!"_s);
    QTest::keyClick(auth().passwordField(), Qt::Key_Return);
    ASSERT_TRUE(auth().flow().isLoading());
    QTest::keyClick(auth().passwordField(), Qt::Key_Return);
    auth().switchModeButton()->click(); // switching stays possible while loading
    EXPECT_EQ(auth().flow().mode(), AuthMode::SignUp);
    ASSERT_TRUE(QTest::qWaitFor([this] { return completions == 1; }, 30000));
    EXPECT_EQ(requestsTo(u"/auth/v1/token"_s), 1);
    test::waitForSpawnedTasks(); // the profile reload after sign-in ends before the client goes
}

TEST_F(OnboardingTest, AFailurePrefixFollowsTheModeWhenItArrives)
{
    server->setDelay(u"/auth/v1/token"_s, 200);
    page->skipButton()->click();
    auth().chooseSignInButton()->click();
    fillAuth(u"nobody@example.com"_s, u"wrong"_s);
    auth().submitButton()->click();
    auth().switchModeButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !auth().flow().isLoading(); }, 30000));
    EXPECT_TRUE(auth().errorLabel()->text().startsWith(u"Registration failed: "_s)) << auth().errorLabel()->text().toStdString();
    EXPECT_EQ(completions, 0);
}

} // namespace
} // namespace orvane
