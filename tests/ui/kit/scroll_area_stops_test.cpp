#include "ui/keyboard_probe.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// A window of a button above two scroll areas: one of text, one of a tall column with a button at its top and one
// at its foot.
struct TwoAreas {
    TwoAreas()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        text->setAccessibleName(u"Terms"_s);
        auto* words = new QLabel(u"words"_s);
        words->setFixedSize(200, 900);
        text->setWidget(words);
        layout->addWidget(text);
        auto* column = new QWidget;
        auto* rows = new QVBoxLayout(column);
        rows->addWidget(top);
        rows->addSpacing(900);
        rows->addWidget(foot);
        controls->setWidget(column);
        layout->addWidget(controls);
        window.resize(300, 500);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    bool inView(QWidget& control) const
    {
        const QWidget* view = controls->viewport();
        return view->rect().contains(QRect(control.mapTo(view, QPoint(0, 0)), control.size()));
    }

    QWidget window;
    QPushButton* before = new QPushButton(u"Before"_s);
    QScrollArea* text = new QScrollArea;
    QScrollArea* controls = new QScrollArea;
    QPushButton* top = new QPushButton(u"Top"_s);
    QPushButton* foot = new QPushButton(u"Foot"_s);
};

// Tab goes from the button to the area of text, which the keys scroll, and on to the controls of the other area,
// never to that area itself; a control added to it later is reached too.
TEST(ScrollAreaStops, AnAreaOfControlsLeavesTabToThemAndAnAreaOfTextStaysAStop)
{
    TwoAreas at;
    EXPECT_EQ(test::tabChain(*at.before, 6), (QList<QWidget*>{at.text, at.top, at.foot}));

    auto* more = new QScrollArea;
    at.window.layout()->addWidget(more);
    auto* holder = new QWidget;
    new QVBoxLayout(holder);
    more->setWidget(holder);
    more->show();
    auto* later = new QPushButton(u"Later"_s, holder);
    holder->layout()->addWidget(later);
    QCoreApplication::processEvents();
    EXPECT_EQ(test::tabChain(*at.foot, 2), (QList<QWidget*>{later, at.before}));
}

// Scrolled to its foot, the area shows its top button again once Tab reaches it from outside, and its foot once
// Shift+Tab comes back to it from outside.
TEST(ScrollAreaStops, TabFromOutsideAnAreaShowsTheControlItReaches)
{
    TwoAreas at;
    at.controls->verticalScrollBar()->setValue(at.controls->verticalScrollBar()->maximum());
    ASSERT_FALSE(at.inView(*at.top));
    test::focusInActiveWindow(*at.text);
    QTest::keyClick(at.text, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), at.top);
    EXPECT_TRUE(at.inView(*at.top));

    at.controls->verticalScrollBar()->setValue(0);
    ASSERT_FALSE(at.inView(*at.foot));
    test::focusInActiveWindow(*at.before);
    QTest::keyClick(at.before, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), at.foot);
    EXPECT_TRUE(at.inView(*at.foot));
}

} // namespace
} // namespace orvane
