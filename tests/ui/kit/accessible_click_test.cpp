#include "ui/kit/accessible_click.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/chip.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/toggle_switch.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

QAccessibleActionInterface* actionsOf(QWidget* widget)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    return node ? node->actionInterface() : nullptr;
}

struct Control {
    const char* name;
    std::function<QAbstractButton*(QWidget*)> make;
};

class AccessibleClickTest : public ::testing::Test {
protected:
    void SetUp() override { installClickingButtonAccessibility(); }
};

TEST_F(AccessibleClickTest, EachControlsAccessibleActionIsOneImmediateClick)
{
    const std::vector<Control> controls{
        {"chip", [](QWidget* p) { return new Chip(u"Work"_s, p); }},
        {"toggle switch", [](QWidget* p) { return new ToggleSwitch(p); }},
        {"segment", [](QWidget* p) { return (new SegmentedButton({u"Day"_s, u"Week"_s}, p))->segment(1); }},
        {"icon button", [](QWidget* p) { return new IconButton(IconName::Add, 20, u"Add"_s, p); }},
        {"busy button", [](QWidget* p) { return new BusyButton(p); }},
        {"check box", [](QWidget* p) { return new QCheckBox(u"&Remember"_s, p); }},
    };
    for (const Control& control : controls) {
        QWidget host;
        QAbstractButton* button = control.make(&host);
        host.show();
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        const bool wasChecked = button->isChecked();
        QAccessibleActionInterface* actions = actionsOf(button);
        ASSERT_NE(actions, nullptr) << control.name;
        const QStringList names = actions->actionNames();
        ASSERT_FALSE(names.isEmpty()) << control.name;
        EXPECT_EQ(names.first(), button->isCheckable() ? QAccessibleActionInterface::toggleAction()
                                                       : QAccessibleActionInterface::pressAction())
            << control.name;
        actions->doAction(names.first());
        EXPECT_EQ(clicks.count(), 1) << control.name << ": the click happens at once, not after an animation";
        EXPECT_EQ(button->isChecked(), button->isCheckable() && !wasChecked) << control.name;

        button->setEnabled(false);
        actions->doAction(names.first());
        EXPECT_EQ(clicks.count(), 1) << control.name << ": a disabled control ignores its action";
    }
}

TEST_F(AccessibleClickTest, ASegmentChosenThroughItsActionIsTheUsersChoice)
{
    SegmentedButton segments({u"Day"_s, u"Week"_s, u"Month"_s});
    segments.setCurrentIndex(0);
    segments.show();
    QSignalSpy chosen(&segments, &SegmentedButton::currentChanged);
    actionsOf(segments.segment(2))->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toInt(), 2);
    EXPECT_EQ(segments.currentIndex(), 2);
    EXPECT_FALSE(segments.segment(0)->isChecked());
}

TEST_F(AccessibleClickTest, KeepsTheNameRoleAndStateAButtonShows)
{
    QWidget host;
    auto* box = new QCheckBox(u"&Remember && keep"_s, &host);
    box->setChecked(true);
    auto* named = new IconButton(IconName::Add, 20, u"Add"_s, &host);
    QAccessibleInterface* boxNode = QAccessible::queryAccessibleInterface(box);
    EXPECT_EQ(boxNode->text(QAccessible::Name), u"Remember & keep"_s);
    EXPECT_EQ(boxNode->role(), QAccessible::CheckBox);
    EXPECT_TRUE(boxNode->state().checkable);
    EXPECT_TRUE(boxNode->state().checked);
    QAccessibleInterface* namedNode = QAccessible::queryAccessibleInterface(named);
    EXPECT_EQ(namedNode->text(QAccessible::Name), u"Add"_s);
    EXPECT_EQ(namedNode->role(), QAccessible::Button);
}

TEST_F(AccessibleClickTest, DropDownChoosesAnItemThroughItsActionAsAPickDoes)
{
    QWidget host;
    auto* box = new QComboBox(&host);
    box->addItems({u"Follow system"_s, u"中文"_s, u"English"_s});
    host.show();
    QSignalSpy picks(box, &QComboBox::activated);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(node->actionInterface(), nullptr);
    EXPECT_EQ(node->role(), QAccessible::ComboBox);
    EXPECT_TRUE(node->actionInterface()->actionNames().contains(u"中文"_s));

    node->actionInterface()->doAction(u"中文"_s);
    EXPECT_EQ(box->currentIndex(), 1);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.first().first().toInt(), 1);
    EXPECT_EQ(node->text(QAccessible::Value), u"中文"_s);

    box->setEnabled(false); // as a click, nothing while disabled
    EXPECT_TRUE(node->actionInterface()->actionNames().isEmpty());
    node->actionInterface()->doAction(u"English"_s);
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(picks.size(), 1);
}

// A control's description is what its tooltip shows, in words: a tooltip written as rich text (a whole title that
// wraps, an escaped one) gives a screen reader its text, not its markup; a description set on purpose stays.
TEST_F(AccessibleClickTest, ADescriptionIsTheTooltipsTextWithoutItsMarkup)
{
    const QString title = u"Plan <b>Q3</b> & more"_s;
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        QString description;
    };
    const Case cases[] = {
        {"a title with its whole text as the tooltip",
         [&](QWidget* p) {
             auto* label = new ElidedLabel(title, p);
             label->setWholeTextTooltip(true);
             return label;
         },
         title},
        {"a button with an escaped tooltip",
         [&](QWidget* p) {
             auto* button = new QPushButton(u"Go"_s, p);
             button->setToolTip(title.toHtmlEscaped());
             return button;
         },
         title},
        {"a plain widget with a paragraph", [](QWidget* p) {
             auto* frame = new QWidget(p);
             frame->setToolTip(u"<p>Line</p>"_s);
             return frame;
         }, u"Line"_s},
        {"a plain tooltip", [](QWidget* p) { return new IconButton(IconName::Add, 20, u"Add"_s, p); }, u"Add"_s},
        {"a description set on purpose",
         [](QWidget* p) {
             auto* label = new QLabel(u"x"_s, p);
             label->setToolTip(u"<p>tip</p>"_s);
             label->setAccessibleDescription(u"<kept>"_s);
             return label;
         },
         u"<kept>"_s},
    };
    for (const Case& c : cases) {
        QWidget host;
        QWidget* control = c.make(&host);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->text(QAccessible::Description), c.description) << c.name;
    }
}

} // namespace
} // namespace orvane
