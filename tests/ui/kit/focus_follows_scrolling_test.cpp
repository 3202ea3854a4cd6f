#include "ui/keyboard_probe.h"
#include "ui/kit/focus_follows_scrolling.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// A page of 40 controls in a scroll area, 300 pixels of it in view.
class FocusFollowsScrollingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installFocusFollowsScrolling();
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        for (int i = 0; i < 40; ++i) {
            // Controls that leave keys that scroll to the page: buttons (Page Up and Down) and fields (Up and
            // Down too).
            QWidget* control = i % 3 == 0 ? static_cast<QWidget*>(new QLineEdit(content))
                                           : static_cast<QWidget*>(new QPushButton(u"Row %1"_s.arg(i), content));
            control->setObjectName(u"row%1"_s.arg(i));
            control->setFixedHeight(30);
            layout->addWidget(control);
            controls << control;
        }
        area.setWidget(content);
        area.resize(300, 300);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    }

    QWidget* pressOn(QWidget* focus, Qt::Key key)
    {
        QTest::keyClick(focus, key);
        QApplication::processEvents();
        return QApplication::focusWidget();
    }

    QScrollArea area;
    QList<QWidget*> controls;
};

TEST_F(FocusFollowsScrollingTest, KeysThatScrollThePageTakeTheFocusToWhatIsInView)
{
    const auto inView = [&](const QWidget* control) { // wholly
        return area.viewport()->rect().contains(QRect(control->mapTo(area.viewport(), QPoint(0, 0)), control->size()));
    };
    struct Case {
        const char* name;
        int from;
        Qt::Key key;
    };
    const Case cases[] = {
        {"Page Down on a button", 1, Qt::Key_PageDown},
        {"Down on a field, held until it scrolls away", 0, Qt::Key_Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        area.verticalScrollBar()->setValue(0);
        test::focusInActiveWindow(*controls[c.from]);
        QWidget* focus = controls[c.from];
        for (int press = 0; press < 30 && focus == controls[c.from]; ++press)
            focus = pressOn(focus, c.key);
        ASSERT_NE(area.verticalScrollBar()->value(), 0) << "the page did not scroll";
        ASSERT_NE(focus, nullptr);
        EXPECT_NE(focus, controls[c.from]);
        EXPECT_TRUE(inView(focus)) << focus->objectName().toStdString();
        const qsizetype at = controls.indexOf(focus);
        ASSERT_GT(at, 0);
        EXPECT_FALSE(inView(controls.value(at - 1))) << "not the first control in view";
    }

    // Scrolled up from a control at the bottom: the last one in view takes the focus.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    QApplication::processEvents();
    QWidget* bottom = controls.last();
    test::focusInActiveWindow(*bottom);
    QWidget* focus = pressOn(bottom, Qt::Key_PageUp);
    ASSERT_NE(focus, bottom);
    const qsizetype at = controls.indexOf(focus);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(inView(focus));
    EXPECT_FALSE(inView(controls[at + 1])) << "not the last control in view";
}

// A key the page scrolls with but that leaves the focused control in view leaves the focus where it is.
TEST_F(FocusFollowsScrollingTest, AControlStillInViewKeepsTheFocus)
{
    test::focusInActiveWindow(*controls[6]);
    EXPECT_EQ(pressOn(controls[6], Qt::Key_Down), controls[6]);
    EXPECT_NE(area.verticalScrollBar()->value(), 0);
}

} // namespace
} // namespace orvane
