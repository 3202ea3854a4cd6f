#include "ui/language_guard.h"
#include "ui/kit/page_state_view.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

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
