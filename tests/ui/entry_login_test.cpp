#include "cloud/backend/backend_error.h"
#include "entry_fixture.h"
#include "language_guard.h"
#include "support/event_waits.h"
#include "ui/keyboard_probe.h"
#include "ui/pages/auth/auth_flow.h"
#include "ui/pages/auth/consent_row.h"
#include "ui/pages/auth/credentials_check.h"
#include "ui/pages/auth/login_page.h"
#include "ui/pages/auth/verification_waiting_view.h"
#include "ui/style/app_theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct FormCase {
    const char* name;
    const char16_t* email;
    const char16_t* password;
    AuthMode mode;
    bool consentRequired;
    bool consented;
    const char16_t* expected; // English message, or nullptr when the form passes
};

class CredentialsRules : public ::testing::TestWithParam<FormCase> {};

TEST_P(CredentialsRules, GiveTheFirstFailingMessage)
{
    test::LanguageGuard english(Language::English);
    const FormCase& c = GetParam();
    const CredentialsCheck form{QString::fromUtf16(c.email), QString::fromUtf16(c.password), c.mode,
                                c.consentRequired, c.consented};
    const std::optional<Bi> error = form.firstError();
    if (!c.expected) {
        EXPECT_FALSE(error.has_value()) << t(*error).toStdString();
        return;
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(t(*error), QString::fromUtf16(c.expected));
}

constexpr auto In = AuthMode::SignIn;
constexpr auto Up = AuthMode::SignUp;

INSTANTIATE_TEST_SUITE_P(
    Table, CredentialsRules,
    ::testing::Values(
        FormCase{"shortest_valid_address", u"a@b.c", u"x", In, true, true, nullptr},
        FormCase{"surrounding_spaces_on_the_address", u"  ann@example.com \t", u"secret", In, true, true, nullptr},
        FormCase{"blank_address", u"   ", u"secret", In, true, true, u"Please enter email and password"},
        FormCase{"blank_password", u"ann@example.com", u"   ", Up, true, true, u"Please enter email and password"},
        FormCase{"no_full_stop_after_at", u"ann@example", u"secret", In, true, true,
                 u"Please enter a valid email address"},
        FormCase{"space_inside", u"ann smith@example.com", u"secret", In, true, true,
                 u"Please enter a valid email address"},
        FormCase{"nothing_before_at", u"@example.com", u"secret", In, true, true,
                 u"Please enter a valid email address"},
        FormCase{"two_at_signs", u"ann@x@example.com", u"secret", In, true, true,
                 u"Please enter a valid email address"},
        FormCase{"five_characters_on_sign_up", u"ann@example.com", u"12345", Up, true, true,
                 u"Password must be at least 6 characters"},
        FormCase{"six_characters_on_sign_up", u"ann@example.com", u"123456", Up, true, true, nullptr},
        FormCase{"spaces_count_as_typed", u"ann@example.com", u" 1234 ", Up, true, true, nullptr},
        FormCase{"short_password_signs_in", u"ann@example.com", u"1", In, true, true, nullptr},
        FormCase{"address_checked_before_length", u"ann", u"1", Up, true, false,
                 u"Please enter a valid email address"},
        FormCase{"consent_needed_to_sign_in", u"ann@example.com", u"secret", In, true, false,
                 u"Please agree to the Privacy Policy and Terms of Service"},
        FormCase{"consent_not_asked", u"ann@example.com", u"secret", In, false, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class LoginPageTest : public test::EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        test::runTask(client->initialize());
        page = std::make_unique<LoginPage>(client.get(), clock, &profile);
        finished = std::make_unique<QSignalSpy>(page.get(), &LoginPage::finished);
    }
    void TearDown() override
    {
        finished.reset();
        page.reset();
        EntryTest::TearDown();
    }

    void fill(const QString& email, const QString& password, bool consent = true)
    {
        page->emailField()->setText(email);
        page->passwordField()->setText(password);
        page->consent()->setChecked(consent);
    }
    bool waitForIdle() { return waitUntil([this] { return !page->flow().isLoading(); }); }

    test::LanguageGuard english{Language::English};
    test::CountingProvider profile;
    std::unique_ptr<LoginPage> page;
    std::unique_ptr<QSignalSpy> finished;
};

TEST_F(LoginPageTest, SignInSendsThePasswordAsTypedEnsuresTheProfileAndCloses)
{
    const QString id = server->createUser(u"ann@example.com"_s, u"  padded secret "_s);
    fill(u"  ann@example.com "_s, u"  padded secret "_s);
    page->signInButton()->click();
    EXPECT_FALSE(page->signInButton()->isEnabled());
    EXPECT_FALSE(page->createAccountButton()->isEnabled());

    ASSERT_TRUE(waitUntil([this] { return finished->count() == 1; }));
    const QList<QJsonObject> profiles = profileRows();
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles.first().value("id").toString(), id);
    EXPECT_FALSE(profiles.first().value("cloud_backup_enabled").toBool());
    EXPECT_EQ(profile.invalidations, 1);
}

TEST_F(LoginPageTest, RefusedFormsSendNothing)
{
    const test::SpawnedSince sending;
    fill(u"ann@example.com"_s, u"secret"_s, false);
    page->signInButton()->click();
    EXPECT_EQ(page->errorLabel()->text(), u"Please agree to the Privacy Policy and Terms of Service"_s);
    EXPECT_FALSE(page->errorLabel()->isHidden());
    EXPECT_TRUE(page->signInButton()->isEnabled());

    QTest::mouseClick(page->consent()->textLabel(), Qt::LeftButton);
    EXPECT_TRUE(page->consent()->isChecked()); // the text toggles the box
    page->passwordField()->setText(u"12345"_s);
    page->createAccountButton()->click();
    EXPECT_EQ(page->errorLabel()->text(), u"Password must be at least 6 characters"_s);

    ASSERT_TRUE(sending.ended()); // a form that went out ends once the backend has answered it
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(LoginPageTest, TickedConsentBoxShowsATickMark)
{
    // Pixels of the box's own inside, not its border or the filled accent: the light strokes of a tick.
    const auto tickPixels = [this] {
        QCheckBox* box = page->consent()->checkBox();
        const QImage image = box->grab().toImage();
        const QColor fill = box->palette().color(QPalette::Window);
        int light = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < qMin(image.width(), 24); ++x)
                light += QColor(image.pixel(x, y)).lightness() > 200 && QColor(image.pixel(x, y)) != fill;
        }
        return light;
    };
    page->show();
    page->consent()->setChecked(true);
    for (const bool dark : {false, true}) {
        AppTheme::apply(*qApp, dark);
        QApplication::processEvents();
        EXPECT_GT(tickPixels(), 12) << (dark ? "dark" : "light") << ": the ticked box is a plain filled square";
    }
    AppTheme::apply(*qApp, false);
}

TEST_F(LoginPageTest, ScreenReadersNameTheFieldsInTheCurrentLanguage)
{
    EXPECT_EQ(page->emailField()->accessibleName(), u"Email"_s);
    EXPECT_EQ(page->passwordField()->accessibleName(), u"Password"_s);
    test::LanguageGuard chinese(Language::Chinese);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(page.get(), &change);
    EXPECT_EQ(page->emailField()->accessibleName(), u"邮箱"_s);
    EXPECT_EQ(page->passwordField()->accessibleName(), u"密码"_s);
}

TEST_F(LoginPageTest, CreateAccountShowsWholeBelowSignInWithItsGap)
{
    for (const Language language : {Language::English, Language::Chinese}) {
        test::LanguageGuard guard(language);
        LoginPage shown(client.get(), clock, &profile);
        shown.resize(1000, 700);
        shown.show();
        QCoreApplication::processEvents();
        const QRect signIn = shown.signInButton()->geometry();
        QWidget* create = shown.findChild<QPushButton*>(u"createAccountButton"_s);
        const QRect account = create->geometry();
        EXPECT_GE(account.top() - signIn.bottom() - 1, 6) << "gap";
        EXPECT_GE(account.height(), 48);
        EXPECT_TRUE(create->parentWidget()->rect().contains(account)) << "cut by its form";
    }
}

TEST_F(LoginPageTest, BackendFailuresKeepTheFormAndShowThePrefixedMessage)
{
    server->createUser(u"ann@example.com"_s, u"right secret"_s);
    fill(u"ann@example.com"_s, u"wrong secret"_s);
    page->signInButton()->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(page->errorLabel()->text(), u"Login failed: Invalid login credentials"_s);
    EXPECT_EQ(page->emailField()->text(), u"ann@example.com"_s);
    EXPECT_EQ(page->passwordField()->text(), u"wrong secret"_s);
    EXPECT_TRUE(page->signInButton()->isEnabled());

    server->failNext(u"/auth/v1/signup"_s, 500, R"({"msg":"Signups not allowed"})");
    page->createAccountButton()->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(page->errorLabel()->text(), u"Registration failed: Signups not allowed"_s);
    EXPECT_EQ(finished->count(), 0);
}

TEST_F(LoginPageTest, SignUpAwaitingConfirmationWaitsThenSignInCompletes)
{
    server->setAutoConfirm(false);
    fill(u" new@example.com "_s, u"fresh secret"_s);
    page->createAccountButton()->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(page->isShowingWaitingView());
    EXPECT_EQ(page->titleLabel()->text(), u"Create Account"_s);
    EXPECT_EQ(page->waitingView()->sentence()->text(),
              u"We've sent a verification link to new@example.com. Please click the link in the email to complete "
              u"registration."_s);

    page->waitingView()->backButton()->click();
    EXPECT_FALSE(page->isShowingWaitingView());
    EXPECT_EQ(page->emailField()->text(), u" new@example.com "_s);
    EXPECT_EQ(page->passwordField()->text(), u"fresh secret"_s);
    EXPECT_TRUE(page->consent()->isChecked());

    ASSERT_TRUE(server->confirmUser(u"new@example.com"_s));
    page->signInButton()->click();
    ASSERT_TRUE(waitUntil([this] { return finished->count() == 1; }));
    EXPECT_EQ(profileRows().size(), 1);
}

TEST_F(LoginPageTest, SignUpWithASessionClosesAtOnce)
{
    server->setAutoConfirm(true);
    fill(u"quick@example.com"_s, u"fresh secret"_s);
    page->createAccountButton()->click();
    ASSERT_TRUE(waitUntil([this] { return finished->count() == 1; }));
    EXPECT_FALSE(page->isShowingWaitingView());
    EXPECT_EQ(profileRows().size(), 1);
}

TEST_F(LoginPageTest, AFailingProfileCallStillClosesWithoutReloadingTheProfile)
{
    server->createUser(u"ann@example.com"_s, u"secret!"_s);
    server->failNext(u"/rest/v1/profiles"_s, 503, {}, 5);
    fill(u"ann@example.com"_s, u"secret!"_s);
    const test::SpawnedSince signingIn;
    page->signInButton()->click();
    ASSERT_TRUE(waitUntil([this] { return finished->count() == 1; }));
    ASSERT_TRUE(signingIn.ended()); // the sign-in and every report of it have run their course
    EXPECT_EQ(profile.invalidations, 0);
    EXPECT_EQ(finished->count(), 1);
}

TEST_F(LoginPageTest, ReturningToTheAppWhileWaitingFindsTheSessionAfterHalfASecond)
{
    server->setAutoConfirm(false);
    fill(u"late@example.com"_s, u"fresh secret"_s);
    page->createAccountButton()->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(page->isShowingWaitingView());

    // The address is confirmed and a session arrives without a sign-in event on this page's stream.
    ASSERT_TRUE(server->confirmUser(u"late@example.com"_s));
    auto other = makeClient();
    test::runTask(other->auth().signInWithPassword(u"late@example.com"_s, u"fresh secret"_s));
    test::runTask(client->auth().restoreSession());
    ASSERT_TRUE(client->auth().currentSession().has_value());
    EXPECT_EQ(finished->count(), 0);

    const test::SpawnedSince checking;
    page->flow().checkSessionOnResume();
    clock.advance(AuthFlow::kResumeDelayMs - 1);
    ASSERT_TRUE(checking.ended()); // an early check would end with the page closed
    EXPECT_EQ(finished->count(), 0);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([this] { return finished->count() == 1; }));
    EXPECT_EQ(profileRows().size(), 1);
}

TEST_F(LoginPageTest, AnExistingSignInClosesTheNewPageAtOnce)
{
    server->createUser(u"ann@example.com"_s, u"secret!"_s);
    test::runTask(client->auth().signInWithPassword(u"ann@example.com"_s, u"secret!"_s));
    LoginPage second(client.get(), clock, nullptr);
    QSignalSpy closed(&second, &LoginPage::finished);
    ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; }));
}

struct LoginKeyCase {
    const char* name;
    bool createAccount; // else Sign In
    Qt::Key key;
};

class LoginPageKeys : public LoginPageTest, public ::testing::WithParamInterface<LoginKeyCase> {};

// A refused sign-in or sign-up that the backend answers late: the button pressed keeps the keys while it waits and
// once the refusal shows, ready for another try.
TEST_P(LoginPageKeys, ThePressedButtonKeepsTheKeysThroughTheRequest)
{
    server->createUser(u"ann@example.com"_s, u"right secret"_s);
    server->failNext(u"/auth/v1/signup"_s, 500, R"({"msg":"Signups not allowed"})");
    server->holdAnswers(u"/auth/v1/"_s);
    fill(u"ann@example.com"_s, u"wrong secret"_s);
    page->resize(800, 700);
    page->show();
    const auto asked = [this] {
        const QList<test::StandinRequest> requests = server->requests();
        return int(std::ranges::count_if(requests, [](const test::StandinRequest& request) {
            return request.path == u"/auth/v1/token"_s || request.path == u"/auth/v1/signup"_s;
        }));
    };
    QPushButton* pressed = GetParam().createAccount ? page->createAccountButton() : page->signInButton();
    test::expectTheKeysStayThroughTheWork(*pressed, GetParam().key,
                                          {asked, [this] { server->releaseHeldAnswers(); },
                                           [this] { return !page->flow().isLoading(); }});
    EXPECT_FALSE(page->errorLabel()->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, LoginPageKeys,
                         ::testing::Values(LoginKeyCase{"sign_in_space", false, Qt::Key_Space},
                                           LoginKeyCase{"sign_in_return", false, Qt::Key_Return},
                                           LoginKeyCase{"create_account_space", true, Qt::Key_Space}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoginPageUnconfigured, SaysSoAndOffersNoButtons)
{
    test::LanguageGuard english(Language::English);
    test::FakeClock clock{0};
    test::FakeSecretStore secrets;
    DataGeneration localData;
    BackendClient client(BackendConfig{}, secrets, clock, localData);
    LoginPage page(&client, clock, nullptr);
    EXPECT_FALSE(page.findChild<QLabel*>(u"notConfiguredNote"_s)->isHidden());
    EXPECT_FALSE(page.signInButton()->isEnabled());
    EXPECT_FALSE(page.createAccountButton()->isEnabled());

    LoginPage withoutClient(nullptr, clock, nullptr);
    EXPECT_FALSE(withoutClient.findChild<QLabel*>(u"notConfiguredNote"_s)->isHidden());
    EXPECT_FALSE(withoutClient.signInButton()->isEnabled());
}

} // namespace
} // namespace orvane
