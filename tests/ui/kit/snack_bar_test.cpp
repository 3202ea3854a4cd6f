#include "ui/kit/snack_bar.h"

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
    QTest::qWait(60);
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
    SnackBar::error(page, u"Delete failed: "_s, u"<b>disk</b> full"_s);
    const SnackMessage* shown = SnackBar::of(page).current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->kind, SnackMessage::Kind::Error);
    EXPECT_EQ(shown->text, u"Delete failed: <b>disk</b> full"_s);
    // Sits inside the window along the bottom edge.
    const QRect box = SnackBar::of(page).geometry();
    EXPECT_TRUE(window.rect().contains(box));
    EXPECT_GT(box.top(), window.height() / 2);
}

} // namespace
} // namespace orvane
