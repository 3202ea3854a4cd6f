#include "accessibility_bus.h"
#include "ui/keyboard_probe.h"
#include "ui/entry_fixture.h"
#include "ui/language_guard.h"
#include "ui/pages/auth/auth_flow.h"
#include "ui/pages/auth/consent_row.h"
#include "ui/pages/auth/login_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class MessagesOnTheBus : public test::EntryTest {
protected:
    void TearDown() override
    {
        page.reset();
        EntryTest::TearDown();
    }

    // The sign-in page in a window of its own against the stand-in backend, which knows Ann by another password.
    void showLoginPage()
    {
        server->createUser(u"ann@example.com"_s, u"right secret"_s);
        test::runTask(client->initialize());
        page = std::make_unique<LoginPage>(client.get(), clock, nullptr);
        page->setGeometry(100, 100, 800, 700);
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }

    // What the reader said after `press`, once it has said `expected` many messages and the program has sent what
    // that step queued.
    QStringList saidAfter(test::BusReader& reader, qsizetype expected, const std::function<void()>& press)
    {
        EXPECT_TRUE(reader.listenForShowing()); // from here on
        press();
        std::ignore = QTest::qWaitFor([&] { return !page->flow().isLoading() && reader.messagesSaid().size() >= expected; },
                                      10000);
        QTest::qWait(200); // a second telling would come by now
        return reader.messagesSaid();
    }

    test::LanguageGuard english{Language::English};
    std::unique_ptr<LoginPage> page;
};

// A sign-in refused by the backend shows its message under the form while the keys stay in the password field: a
// reader says it, once, and again once for the next refusal; a refusal of the form itself that replaces the shown
// message is said too.
TEST_F(MessagesOnTheBus, ASignInRefusedWhileTheKeysStayIsSaidOnce)
{
    if (!test::runsOnAccessibilityBus())
        return;
    ASSERT_NO_FATAL_FAILURE(showLoginPage());
    test::BusReader reader;
    ASSERT_TRUE(reader.isConnected());
    ASSERT_TRUE(reader.listenForShowing());

    page->consent()->setChecked(true);
    test::focusInActiveWindow(*page->emailField(), Qt::TabFocusReason);
    QTest::keyClicks(page->emailField(), u"ann@example.com"_s);
    page->passwordField()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(page->passwordField(), u"wrong secret"_s);

    const QString refused = u"Login failed: Invalid login credentials"_s;
    const auto pressReturn = [this] { QTest::keyClick(page->passwordField(), Qt::Key_Return); };
    EXPECT_EQ(saidAfter(reader, 1, pressReturn), QStringList{refused});
    EXPECT_EQ(saidAfter(reader, 1, pressReturn), QStringList{refused}) << "the next refusal";
    EXPECT_EQ(QApplication::focusWidget(), page->passwordField());

    page->passwordField()->clear();
    const QStringList formRefused = saidAfter(reader, 1, pressReturn);
    ASSERT_EQ(formRefused.size(), 1) << formRefused.join(u", "_s).toStdString();
    EXPECT_EQ(formRefused.first(), page->errorLabel()->text());
    EXPECT_NE(formRefused.first(), refused);
}

} // namespace
} // namespace orvane
