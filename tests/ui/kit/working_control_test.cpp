#include "support/accessible_press.h"
#include "ui/keyboard_probe.h"
#include "ui/kit/accessible_click.h"
#include "ui/kit/working_control.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// A shown window with a form of two buttons: Save, whose work is under test, and Close after it.
class WorkingControlTest : public ::testing::Test {
protected:
    WorkingControlTest()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(form);
        auto* column = new QVBoxLayout(form);
        column->addWidget(save);
        column->addWidget(close);
        window.show();
    }

    QWidget window;
    QWidget* form = new QWidget;
    QPushButton* save = new QPushButton(u"Save"_s);
    QPushButton* close = new QPushButton(u"Close"_s);
};

// The control that has the keys keeps them while its work runs, and neither a key, a click nor a screen reader's
// press acts on it meanwhile; Tab still moves on and back. Once the work ends it acts again.
TEST_F(WorkingControlTest, AFocusedControlKeepsTheKeysAndNoPressActsUntilItsWorkEnds)
{
    installClickingButtonAccessibility();
    QSignalSpy clicks(save, &QPushButton::clicked);
    test::focusInActiveWindow(*save);
    setWorking(*save, true);

    QTest::keyClick(save, Qt::Key_Space);
    QTest::keyClick(save, Qt::Key_Return);
    QTest::mouseClick(save, Qt::LeftButton);
    test::accessiblePress(save);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), save);

    QTest::keyClick(save, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), close) << "the working control drops Tab";
    QTest::keyClick(close, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), save);

    setWorking(*save, false);
    QTest::keyClick(save, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
}

// Whether a control could act at all stays its page's to say with setEnabled, before, during or after the work:
// the work never ends with a control enabled that its page disabled, nor lets one act before it ends.
struct PageSays {
    const char* name;
    std::function<void(QWidget& control, QWidget& form)> duringTheWork;
    bool enabledAfter;
};

class WorkingControlPageSays : public WorkingControlTest, public ::testing::WithParamInterface<PageSays> {};

TEST_P(WorkingControlPageSays, WhatThePageSaysLastIsWhatItGets)
{
    setWorking(*save, true); // without the keys
    ASSERT_FALSE(save->isEnabled());
    GetParam().duringTheWork(*save, *form);
    EXPECT_FALSE(save->isEnabled()) << "acts during its work";
    setWorking(*save, false);
    EXPECT_EQ(save->isEnabled(), GetParam().enabledAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, WorkingControlPageSays,
    ::testing::Values(
        PageSays{"possible_again_in_a_form_disabled_and_back",
                 [](QWidget& control, QWidget& form) {
                     form.setEnabled(false);
                     form.setEnabled(true);
                     control.setEnabled(true);
                 },
                 true},
        PageSays{"no_longer_possible", [](QWidget& control, QWidget&) { control.setEnabled(false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
