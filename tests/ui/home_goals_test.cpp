#include "home_fixture.h"
#include "keyboard_probe.h"
#include "language_guard.h"
#include "support/qt_printers.h"
#include "ui/pages/home/goal_progress_section.h"
#include "ui/pages/home/home_goals.h"
#include "ui/style/app_theme.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::FakeGoals;

Goal stripGoal(const char* id, const char* title, qint64 streak = 0)
{
    Goal g;
    g.id = QString::fromLatin1(id);
    g.title = QString::fromLatin1(title);
    g.currentStreak = streak;
    return g;
}

struct RingColorCase {
    const char* name;
    GoalStanding progress;
    QRgb color;
    const char* centre;
};

class GoalRingColour : public ::testing::TestWithParam<RingColorCase> {};

TEST_P(GoalRingColour, ColourAndCentreFollowTheProgress)
{
    EXPECT_EQ(home::goalColor(GetParam().progress).rgb(), QColor::fromRgba(GetParam().color).rgb());
    EXPECT_EQ(home::goalPercentText(GetParam().progress), QString::fromLatin1(GetParam().centre));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoalRingColour,
    ::testing::Values(RingColorCase{"no_entry", {}, 0xFF2563EB, "0%"},
                      RingColorCase{"exactly_sixty_percent", {0.6, false}, 0xFF2563EB, "60%"},
                      RingColorCase{"above_sixty_percent", {0.61, false}, 0xFFFF9800, "61%"},
                      RingColorCase{"increase_goal_exceeded_is_achieved", {1.5, true}, 0xFF4CAF50, ""},
                      RingColorCase{"decrease_goal_over_its_limit_is_not", {1.3, false}, 0xFFFF9800, "130%"},
                      RingColorCase{"decrease_goal_unused_is_achieved", {0.0, true}, 0xFF4CAF50, ""}),
    [](const auto& info) { return std::string(info.param.name); });

class GoalStrip : public ::testing::Test {
protected:
    GoalStrip()
    {
        goals = std::make_shared<FakeGoals>();
        strip = new GoalProgressSection(goals, &host);
        host.resize(600, 200);
        strip->resize(600, 200);
        host.show();
    }

    template <typename T>
    QList<T*> shown(const QString& name)
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<T*> result;
        for (T* widget : strip->findChildren<T*>(name)) {
            if (widget->isVisibleTo(&host))
                result.append(widget);
        }
        return result;
    }

    test::LanguageGuard english{Language::English};
    QWidget host;
    std::shared_ptr<FakeGoals> goals;
    GoalProgressSection* strip;
};

TEST_F(GoalStrip, ShowsAFailureAndAnInvitationThatOpensTheGoalsPage)
{
    goals->fail();
    ASSERT_EQ(shown<QLabel>(u"goalsFailed"_s).size(), 1);
    EXPECT_EQ(shown<QLabel>(u"goalsFailed"_s)[0]->text(), u"Failed to load goals"_s);

    goals->setGoals({});
    const auto invitation = shown<QWidget>(u"goalInvitation"_s);
    ASSERT_EQ(invitation.size(), 1);
    QTest::mouseClick(invitation[0], Qt::LeftButton);
    EXPECT_EQ(goals->pagesOpened, 1);
}

TEST_F(GoalStrip, ShowsOneCardPerGoalWithItsStreakAndOpensItsDetails)
{
    goals->setGoals({stripGoal("a", "Deep work", 3), stripGoal("b", "Less video")});
    goals->setProgress(QHash<QString, GoalStanding>{{u"a"_s, {0.7, false}}});
    const auto cards = shown<QWidget>(u"goalCard"_s);
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->findChild<QLabel*>(u"goalStreak"_s)->text(), u"3"_s);
    EXPECT_FALSE(cards[1]->findChild<QLabel*>(u"goalStreak"_s)->isVisibleTo(cards[1]));

    QTest::mouseClick(cards[1], Qt::LeftButton);
    QTest::mouseClick(cards[0], Qt::LeftButton);
    ASSERT_EQ(goals->detailsOpened.size(), 2);
    EXPECT_EQ(goals->detailsOpened[0].first, u"Less video"_s);
    EXPECT_FALSE(goals->detailsOpened[0].second);
    EXPECT_DOUBLE_EQ(goals->detailsOpened[1].second->progress, 0.7);

    shown<QPushButton>(u"goalsViewAll"_s).at(0)->click();
    EXPECT_EQ(goals->pagesOpened, 1);

    // Progress that failed to load leaves the cards without entries, the goals still listed.
    goals->setProgress(std::nullopt);
    EXPECT_EQ(shown<QWidget>(u"goalCard"_s).size(), 2);
}

TEST_F(GoalStrip, ANewListAndAThemeSwitchKeepTheCardsOfKeptGoalsAndTheFocus)
{
    goals->setGoals({stripGoal("a", "Deep work", 3), stripGoal("b", "Less video")});
    const auto before = shown<QWidget>(u"goalCard"_s);
    ASSERT_EQ(before.size(), 2);
    QPushButton* viewAll = shown<QPushButton>(u"goalsViewAll"_s).at(0);
    viewAll->setFocus();

    goals->setGoals({stripGoal("c", "Reading"), stripGoal("b", "Less video", 2)});
    AppTheme::apply(*qApp, true);
    QCoreApplication::processEvents();
    AppTheme::apply(*qApp, false);
    const auto after = shown<QWidget>(u"goalCard"_s);
    ASSERT_EQ(after.size(), 2);
    QWidget* kept = after.contains(before[1]) ? before[1] : nullptr;
    ASSERT_NE(kept, nullptr);
    QWidget* added = after[0] == kept ? after[1] : after[0];
    EXPECT_EQ(added->accessibleName(), u"Reading"_s);
    EXPECT_LT(added->x(), kept->x()); // in the goals' order
    auto* streak = kept->findChild<QLabel*>(u"goalStreak"_s);
    EXPECT_TRUE(streak->isVisibleTo(kept));
    EXPECT_EQ(streak->text(), u"2"_s);
    EXPECT_EQ(shown<QPushButton>(u"goalsViewAll"_s).at(0), viewAll);
    EXPECT_EQ(viewAll->window()->focusWidget(), viewAll);

    QTest::mouseClick(kept, Qt::LeftButton); // opens the goal as now listed
    ASSERT_EQ(goals->detailsOpened.size(), 1);
    EXPECT_EQ(goals->detailsOpened[0].first, u"Less video"_s);
}

// Tab goes from "View All" on to each card in the goals' order; Space and Enter open a card as a click does.
TEST_F(GoalStrip, TabReachesEachCardAndSpaceOrEnterOpensIt)
{
    goals->setGoals({stripGoal("a", "Deep work"), stripGoal("b", "Less video")});
    QPushButton* viewAll = shown<QPushButton>(u"goalsViewAll"_s).at(0);
    QStringList reached;
    for (QWidget* widget : test::tabChain(*viewAll, 6)) {
        if (widget->objectName() == u"goalCard"_s)
            reached << widget->accessibleName();
    }
    EXPECT_EQ(reached, (QStringList{u"Deep work"_s, u"Less video"_s}));

    const auto cards = shown<QWidget>(u"goalCard"_s);
    ASSERT_EQ(cards.size(), 2);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        test::focusInActiveWindow(*cards[1]);
        QTest::keyClick(cards[1], key);
    }
    ASSERT_EQ(goals->detailsOpened.size(), 2);
    EXPECT_EQ(goals->detailsOpened[1].first, u"Less video"_s);
}

// A title takes at most two lines that fit the card, whether the card is new or refilled in place.
TEST_F(GoalStrip, TitlesTakeTwoLinesThatFitOnFirstBuildAndAfterARefresh)
{
    const QList<Goal> listed{stripGoal("a", "Total weekly"), stripGoal("b", "Read 30 minutes daily"),
                             stripGoal("c", "Practise the piano every single evening after dinner")};
    const auto titles = [&] {
        QStringList texts;
        for (QWidget* card : shown<QWidget>(u"goalCard"_s)) {
            auto* title = card->findChild<QLabel*>(u"goalTitle"_s);
            const QStringList lines = title->text().split(u'\n');
            EXPECT_LE(lines.size(), 2) << title->text().toStdString();
            for (const QString& line : lines)
                EXPECT_LE(title->fontMetrics().horizontalAdvance(line), title->contentsRect().width())
                    << line.toStdString();
            texts << title->text();
        }
        return texts;
    };
    for (const Language language : {Language::English, Language::Chinese}) {
        test::LanguageGuard guard(language);
        goals->setGoals({});
        goals->setGoals(listed);
        const QStringList first = titles();
        ASSERT_EQ(first.size(), 3);
        EXPECT_EQ(first[0], u"Total\nweekly"_s);
        EXPECT_TRUE(first[2].endsWith(u"…"_s)) << first[2].toStdString();

        goals->setGoals(listed); // refilled in place, as after an edit saved unchanged
        EXPECT_EQ(titles(), first);
    }
}

TEST(GoalStreak, TheBestCurrentStreakCountsOnlyLoadedGoals)
{
    AsyncState<QList<Goal>> state;
    EXPECT_EQ(home::bestStreak(state), 0);
    state.toData({stripGoal("a", "A", 2), stripGoal("b", "B", 5), stripGoal("c", "C")});
    EXPECT_EQ(home::bestStreak(state), 5);
    state.toData({stripGoal("a", "A")});
    EXPECT_EQ(home::bestStreak(state), 0);
}

TEST_F(GoalStrip, AScreenReadersPressOnACardOrTheInvitationDoesWhatAClickDoes)
{
    const auto press = [](QWidget* control) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(node && node->actionInterface());
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    goals->setGoals({stripGoal("a", "Deep work")});
    const auto cards = shown<QWidget>(u"goalCard"_s);
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(cards[0])->text(QAccessible::Name), u"Deep work"_s);
    press(cards[0]);
    ASSERT_EQ(goals->detailsOpened.size(), 1);
    EXPECT_EQ(goals->detailsOpened[0].first, u"Deep work"_s);

    goals->setGoals({});
    const auto invitation = shown<QWidget>(u"goalInvitation"_s);
    ASSERT_EQ(invitation.size(), 1);
    press(invitation[0]);
    EXPECT_EQ(goals->pagesOpened, 1);
}

} // namespace
} // namespace orvane
