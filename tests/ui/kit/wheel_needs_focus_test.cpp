#include "ui/keyboard_probe.h"
#include "ui/kit/wheel_needs_focus.h"
#include "ui/wheel_probe.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// A page scrolled with the wheel past a slider, a drop-down or a spin box scrolls on and leaves their values; the
// one with the focus takes the wheel.
TEST(WheelNeedsFocusTest, TheWheelScrollsThePageUnlessTheControlHasTheFocus)
{
    installWheelNeedsFocus();
    struct Kind {
        const char* name;
        std::function<QWidget*(QWidget* parent)> make;
        std::function<int(QWidget*)> value;
    };
    const Kind kinds[] = {
        {"slider",
         [](QWidget* parent) {
             auto* slider = new QSlider(Qt::Horizontal, parent);
             slider->setRange(1, 30);
             slider->setValue(10);
             return slider;
         },
         [](QWidget* control) { return static_cast<QSlider*>(control)->value(); }},
        {"drop-down",
         [](QWidget* parent) {
             auto* box = new QComboBox(parent);
             box->addItems({u"1 min"_s, u"5 min"_s, u"10 min"_s});
             box->setCurrentIndex(1);
             return box;
         },
         [](QWidget* control) { return static_cast<QComboBox*>(control)->currentIndex(); }},
        {"spin box",
         [](QWidget* parent) {
             auto* box = new QSpinBox(parent);
             box->setValue(10);
             return box;
         },
         [](QWidget* control) { return static_cast<QSpinBox*>(control)->value(); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        QScrollArea page;
        auto* content = new QWidget;
        content->setFixedSize(280, 3000);
        auto* other = new QSpinBox(content); // has the focus
        other->setGeometry(10, 10, 120, 30);
        QWidget* control = kind.make(content);
        control->setGeometry(10, 100, 200, 30);
        page.setWidget(content);
        page.resize(300, 300);
        page.show();
        test::focusInActiveWindow(*other);
        const int before = kind.value(control);

        test::wheelDownOver(*control);
        EXPECT_EQ(kind.value(control), before);
        const int scrolled = page.verticalScrollBar()->value();
        EXPECT_GT(scrolled, 0) << "the page scrolls";
        EXPECT_FALSE(control->hasFocus());

        page.verticalScrollBar()->setValue(0);
        control->setFocus(Qt::TabFocusReason);
        test::wheelDownOver(*control);
        EXPECT_NE(kind.value(control), before) << "the focused control takes the wheel";
        EXPECT_EQ(page.verticalScrollBar()->value(), 0);
    }
}

} // namespace
} // namespace orvane
