#include "ui/keyboard_probe.h"
#include "ui/language_guard.h"
#include "ui/kit/page_state_view.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

TEST(PageStateViewTest, ShowsEachFaceAndOnlyThatFace)
{
    PageStateView view;
    auto* empty = new QLabel(u"Nothing yet"_s);
    auto* data = new QLabel(u"rows"_s);
    view.setEmptyView(empty);
    view.setDataView(data);
    view.resize(400, 300);
    view.show();
    EXPECT_EQ(view.state(), PageStateView::State::Loading);

    view.showData();
    EXPECT_TRUE(data->isVisible());
    view.showEmpty();
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(data->isVisible());
    view.showError(u"disk I/O error <b>"_s);
    EXPECT_EQ(view.state(), PageStateView::State::Error);
    EXPECT_TRUE(view.errorText()->isVisible());
    EXPECT_EQ(view.errorText()->text(), u"disk I/O error <b>"_s);
    EXPECT_EQ(view.errorText()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(view.retryButton()->isVisible());
    EXPECT_FALSE(view.errorIcon()->isVisible()) << "no icon was given";
    view.showLoading();
    EXPECT_FALSE(view.errorText()->isVisible());
}

TEST(PageStateViewTest, AFaceReplacedWhileShownStaysShown)
{
    PageStateView view;
    view.show();
    view.showData();
    auto* data = new QLabel(u"rows"_s);
    view.setDataView(data);
    EXPECT_EQ(view.currentWidget(), data);
    EXPECT_EQ(view.count(), 4);
}

// A shown face replaced while one of its controls has the keys (an empty page's button that fills the page): the keys
// go straight to the new face's first control, or to the control before the view where it has none, and to nothing
// in between, which a reader would announce.
TEST(PageStateViewTest, KeysInAFaceThatIsReplacedGoIntoTheNewOneOrJustBeforeIt)
{
    QWidget window;
    auto* above = new QPushButton(u"Filter"_s, &window);
    auto* view = new PageStateView(&window);
    auto* below = new QPushButton(u"Below"_s, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(above);
    layout->addWidget(view);
    layout->addWidget(below);
    auto* generate = new QPushButton(u"Generate"_s);
    view->setEmptyView(generate);
    view->showEmpty();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    test::KeysReached reached;

    generate->setFocus(Qt::TabFocusReason);
    reached.clear();
    auto* next = new QWidget;
    auto* add = new QPushButton(u"Add"_s, next);
    (new QVBoxLayout(next))->addWidget(add);
    view->setEmptyView(next);
    EXPECT_EQ(reached.controls(), QList<QWidget*>{add}) << reached.names();

    reached.clear();
    view->setEmptyView(new QLabel(u"No tasks yet"_s));
    EXPECT_EQ(reached.controls(), QList<QWidget*>{above}) << reached.names();
}

TEST(PageStateViewTest, RetryAsksAgainAndFollowsTheLanguage)
{
    test::LanguageGuard english(Language::English);
    PageStateView view;
    view.errorIcon()->setText(u"!"_s);
    view.show();
    view.showError(u"offline"_s);
    EXPECT_TRUE(view.errorIcon()->isVisible());
    QSignalSpy retries(&view, &PageStateView::retryRequested);
    view.retryButton()->click();
    EXPECT_EQ(retries.count(), 1);
    EXPECT_EQ(view.retryButton()->text(), u"Retry"_s);

    test::LanguageGuard chinese(Language::Chinese);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&view, &change);
    EXPECT_EQ(view.retryButton()->text(), u"重试"_s);
}

} // namespace
} // namespace orvane
