#include "ui/kit/accessible_actions.h"
#include "ui/kit/accessible_click.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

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

bool showing(QWidget* control)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    const QAccessible::State state = node->state();
    return !state.invisible && !state.offscreen;
}

// A control scrolled wholly out of a scroll area's view is off screen for a reader, whatever kind of control it is
// and however deep the areas nest; one still partly in view is showing.
TEST_F(AccessibleScrollAreaTest, ControlsScrolledOutOfViewAreOffScreen)
{
    struct Kind {
        const char* name;
        std::function<QWidget*(QWidget* parent)> make;
    };
    const Kind kinds[] = {
        {"button", [](QWidget* parent) { return new QPushButton(u"Start Import"_s, parent); }},
        {"drop-down", [](QWidget* parent) { return new QComboBox(parent); }},
        {"offered actions",
         [](QWidget* parent) {
             auto* card = new QWidget(parent);
             offerActions(*card, QAccessible::Button, {{QAccessibleActionInterface::pressAction(), [] {}}});
             return card;
         }},
        {"named group",
         [](QWidget* parent) {
             auto* group = new QWidget(parent);
             group->setAccessibleName(u"Theme"_s);
             return group;
         }},
        {"frame", [](QWidget* parent) { return new QFrame(parent); }},
        {"slider", [](QWidget* parent) { return new QSlider(Qt::Horizontal, parent); }},
        {"label", [](QWidget* parent) { return new QLabel(u"Idle Threshold"_s, parent); }},
        {"picture",
         [](QWidget* parent) {
             auto* label = new QLabel(parent);
             QPixmap picture(16, 16);
             picture.fill(Qt::gray);
             label->setPixmap(picture);
             return label;
         }},
    };
    QScrollArea area;
    auto* content = new QWidget;
    content->setFixedSize(280, 3000);
    const auto place = [](QWidget* control, int y) {
        control->setGeometry(10, y, 120, 30);
        return control;
    };
    QWidget* top = place(new QPushButton(u"Top"_s, content), 10);
    QWidget* edge = place(new QCheckBox(u"Edge"_s, content), 285); // its upper part in view
    std::vector<QWidget*> far;
    for (const Kind& kind : kinds) {
        far.push_back(place(kind.make(content), 1000 + 35 * int(far.size())));
        far.back()->setObjectName(QString::fromLatin1(kind.name));
    }
    auto* inner = new QScrollArea(content);
    inner->setGeometry(10, 1400, 200, 200);
    auto* innerContent = new QWidget;
    innerContent->setFixedSize(180, 1000);
    QWidget* innerTop = place(new QPushButton(u"Inner top"_s, innerContent), 0);
    QWidget* innerFar = place(new QPushButton(u"Inner far"_s, innerContent), 900);
    inner->setWidget(innerContent);
    area.setWidget(content);
    area.resize(300, 300);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    const auto nameOf = [](QWidget* control) {
        return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : control->objectName();
    };

    for (QWidget* shown : {top, edge})
        EXPECT_TRUE(showing(shown)) << nameOf(shown).toStdString();
    for (QWidget* away : far)
        EXPECT_FALSE(showing(away)) << nameOf(away).toStdString();
    for (QWidget* away : {innerTop, innerFar})
        EXPECT_FALSE(showing(away));

    area.verticalScrollBar()->setValue(980);
    for (QWidget* shown : far)
        EXPECT_TRUE(showing(shown)) << nameOf(shown).toStdString();
    for (QWidget* away : {top, edge, innerTop, innerFar})
        EXPECT_FALSE(showing(away)) << nameOf(away).toStdString();

    area.verticalScrollBar()->setValue(1350); // the inner area in view, its upper part shown
    EXPECT_TRUE(showing(innerTop));
    EXPECT_FALSE(showing(innerFar));
    inner->verticalScrollBar()->setValue(inner->verticalScrollBar()->maximum());
    EXPECT_FALSE(showing(innerTop));
    EXPECT_TRUE(showing(innerFar));
}

} // namespace
} // namespace orvane
