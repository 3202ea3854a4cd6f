#include "support/event_waits.h"
#include "ui/kit/snack_bar.h"
#include "ui/style/app_theme.h"
#include "ui/style/theme_roles.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class SnackBarTest : public ::testing::Test {
protected:
    SnackBarTest()
    {
        window.resize(800, 600);
        window.show();
    }
    QWidget window;
    QWidget* page = new QWidget(&window);
};

TEST_F(SnackBarTest, OneHostPerWindowShowsMessagesInTurn)
{
    SnackBar& host = SnackBar::of(page);
    EXPECT_EQ(&SnackBar::of(&window), &host);

    SnackBar::show(page, {u"first"_s, SnackMessage::Kind::Info, 30});
    SnackBar::show(page, {u"second"_s, SnackMessage::Kind::Error, 30});
    ASSERT_NE(host.current(), nullptr);
    EXPECT_EQ(host.current()->text, u"first"_s);
    EXPECT_EQ(host.queued(), 1);
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(host.findChild<QLabel*>()->textFormat(), Qt::PlainText);

    EXPECT_TRUE(QTest::qWaitFor([&] { return host.current() && host.current()->text == u"second"_s; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.current() == nullptr; }, 30000));
    EXPECT_FALSE(host.isVisible());
}

TEST_F(SnackBarTest, PersistentMessageStaysUntilItsActionRuns)
{
    int undone = 0;
    SnackBar::show(page, {u"Deleted"_s, SnackMessage::Kind::Info, 10, true, u"Undo"_s, [&] { ++undone; }});
    SnackBar::show(page, {u"next"_s});
    SnackBar& host = SnackBar::of(page);
    ASSERT_TRUE(test::passTimersDueWithin(std::chrono::milliseconds(10))); // its duration, were it not persistent
    ASSERT_NE(host.current(), nullptr);
    EXPECT_EQ(host.current()->text, u"Deleted"_s);

    auto* action = host.findChild<QPushButton*>();
    ASSERT_TRUE(action && action->isVisible());
    EXPECT_EQ(action->accessibleName(), u"Undo"_s);
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(undone, 1);
    ASSERT_NE(host.current(), nullptr);
    EXPECT_EQ(host.current()->text, u"next"_s);
    EXPECT_FALSE(action->isVisible());
}

TEST_F(SnackBarTest, ErrorJoinsPrefixAndErrorTextAndStaysPlain)
{
    SnackBar::error(page, u"Delete failed: "_s, std::runtime_error("<b>disk</b> full"));
    const SnackMessage* shown = SnackBar::of(page).current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->kind, SnackMessage::Kind::Error);
    EXPECT_EQ(shown->text, u"Delete failed: <b>disk</b> full"_s);
    // Sits inside the window along the bottom edge.
    const QRect box = SnackBar::of(page).geometry();
    EXPECT_TRUE(window.rect().contains(box));
    EXPECT_GT(box.top(), window.height() / 2);
}

// A message on screen while the theme changes takes the new theme's colours in place: its fill, its text and its
// action.
TEST_F(SnackBarTest, AShownMessageFollowsAThemeSwitchInPlace)
{
    struct KindCase {
        SnackMessage::Kind kind;
        ColorRole fill;
        ColorRole text;
        ColorRole action;
    };
    const KindCase cases[] = {
        {SnackMessage::Kind::Info, ColorRole::InverseSurface, ColorRole::OnInverseSurface, ColorRole::InverseAccent},
        {SnackMessage::Kind::Error, ColorRole::Error, ColorRole::OnError, ColorRole::OnError},
        {SnackMessage::Kind::Success, ColorRole::SuccessFill, ColorRole::OnAccent, ColorRole::OnAccent},
    };
    for (const KindCase& c : cases) {
        AppTheme::apply(*qApp, false);
        SnackBar& host = SnackBar::of(page);
        SnackBar::show(page, {u"Saved"_s, c.kind, 10, true, u"Undo"_s, [] {}});
        QApplication::processEvents();
        for (const bool dark : {true, false}) {
            AppTheme::apply(*qApp, dark);
            QApplication::processEvents();
            const std::string at = std::to_string(int(c.kind)) + (dark ? " dark" : " light");
            // As the style sheet spells them: 8 bits a channel.
            EXPECT_EQ(host.findChild<QLabel*>()->palette().color(QPalette::WindowText).rgba(),
                      themeColor(c.text, dark).rgba())
                << at;
            EXPECT_EQ(host.findChild<QPushButton*>()->palette().color(QPalette::ButtonText).rgba(),
                      themeColor(c.action, dark).rgba())
                << at;
            EXPECT_EQ(host.grab().toImage().pixel(4, host.height() / 2), themeColor(c.fill, dark).rgb()) << at;
        }
        host.dismiss();
    }
    AppTheme::apply(*qApp, false);
}

} // namespace
} // namespace orvane
