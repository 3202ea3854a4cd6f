#include "ui/kit/accessible_click.h"

#include <QAccessible>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

class AccessibleScrollAreaTest : public ::testing::Test {
protected:
    void SetUp() override { installClickingButtonAccessibility(); }
};

// A screen reader that counted the viewport and the scroll bar asks for the bar after it has gone: no child, and
// the viewport is still the first.
TEST_F(AccessibleScrollAreaTest, AChildAskedForAfterItsScrollBarWentIsNone)
{
    QScrollArea area;
    auto* content = new QWidget;
    content->setFixedSize(200, 2000);
    area.setWidget(content);
    area.resize(300, 300);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&area);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->childCount(), 2);

    content->setFixedSize(200, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !area.verticalScrollBar()->isVisible(); }, 5000));
    EXPECT_EQ(node->child(1), nullptr);
    EXPECT_EQ(node->childCount(), 1);
    ASSERT_NE(node->child(0), nullptr);
    EXPECT_EQ(node->child(0)->object(), area.viewport());
    EXPECT_EQ(node->indexOfChild(node->child(0)), 0);
}

// Scroll areas that Qt describes in a kind of their own keep it: text fields their text, lists their rows.
TEST_F(AccessibleScrollAreaTest, TextFieldsAndListsKeepTheirOwnKind)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        QAccessible::Role role;
    };
    const Case cases[] = {
        {"scroll area", [] { return new QScrollArea; }, QAccessible::Client},
        {"text field", [] { return new QTextEdit; }, QAccessible::EditableText},
        {"list", [] { return new QListView; }, QAccessible::List},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> widget(c.make());
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget.get());
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->role(), c.role) << c.name;
    }
}

} // namespace
} // namespace orvane
