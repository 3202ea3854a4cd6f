#include "ui/keyboard_probe.h"
#include "ui/kit/chip.h"
#include "ui/kit/choosable.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/labelled_field.h"
#include "ui/kit/search_field.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/toggle_switch.h"
#include "ui/shell/window_caption_button.h"
#include "ui/style/app_theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringListModel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

QPushButton* styledButton(const QString& text, const char* property, const QString& value, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setProperty(property, value);
    return button;
}

// Every kind of control the pages put in the keys' way, each as the pages make it: the window's own buttons, the
// navigation rail's, chips and pills, icon buttons, rows and cards that a click chooses, switches, segmented
// choices, styled push buttons, fields, drop-downs, lists and areas that the keys scroll.
const std::vector<std::function<void(QWidget&)>>& everyKindOfControl()
{
    static const std::vector<std::function<void(QWidget&)>> kinds{
        [](QWidget& at) { at.layout()->addWidget(new WindowCaptionButton(IconName::Close, [] {}, true, &at)); },
        [](QWidget& at) {
            auto* rail = new QWidget(&at);
            rail->setObjectName(u"navigationRail"_s);
            auto* column = new QVBoxLayout(rail);
            for (const bool checked : {true, false}) {
                auto* destination = new QToolButton(rail);
                destination->setCheckable(true);
                destination->setChecked(checked);
                destination->setAutoRaise(true);
                destination->setFocusPolicy(Qt::TabFocus);
                destination->setFixedSize(44, 40);
                destination->setAccessibleName(checked ? u"Insights"_s : u"Goals"_s);
                column->addWidget(destination);
            }
            at.layout()->addWidget(rail);
        },
        [](QWidget& at) {
            for (const bool checked : {true, false}) {
                auto* chip = new QPushButton(u"Work"_s, &at);
                chip->setObjectName(u"tabChip"_s);
                chip->setCheckable(true);
                chip->setChecked(checked);
                chip->setFocusPolicy(Qt::TabFocus);
                at.layout()->addWidget(chip);
            }
            at.layout()->addWidget(styledButton(u"New"_s, "buttonStyle", u"newCategory"_s, &at));
        },
        [](QWidget& at) {
            auto* chip = new Chip(u"Today"_s, &at);
            chip->setCheckable(true);
            at.layout()->addWidget(chip);
            at.layout()->addWidget(new IconButton(IconName::Delete, 18, u"Delete"_s, &at));
            at.layout()->addWidget(new SegmentedButton({u"Day"_s, u"Week"_s}, &at));
            auto* toggle = new ToggleSwitch(&at);
            toggle->setAccessibleName(u"Enable Limit"_s);
            at.layout()->addWidget(toggle);
        },
        [](QWidget& at) {
            auto* card = new QFrame(&at);
            card->setFixedHeight(48);
            card->setAccessibleName(u"A goal"_s);
            offerChoice(*card, QAccessible::ListItem, [] {});
            at.layout()->addWidget(card);
        },
        [](QWidget& at) {
            for (const char* look : {"filled", "text", "link", "pillFilled", "pillOutlined", "outlinedTone",
                                     "compactOutlined", "destructive", "sheetAction"})
                at.layout()->addWidget(styledButton(u"Save"_s, "buttonStyle", QString::fromLatin1(look), &at));
            auto* compact = new QToolButton(&at);
            compact->setText(u"Work"_s);
            compact->setProperty("chipStyle", u"compact"_s);
            compact->setFocusPolicy(Qt::TabFocus);
            at.layout()->addWidget(compact);
        },
        [](QWidget& at) {
            at.layout()->addWidget(searchField(u"Search"_s, &at, SearchLook::Filled));
            at.layout()->addWidget(new QCheckBox(u"Launch at login"_s, &at));
            auto* choice = new QComboBox(&at);
            choice->addItems({u"Light"_s, u"Dark"_s});
            at.layout()->addWidget(choice);
        },
        [](QWidget& at) {
            auto* list = new QListView(&at);
            list->setModel(new QStringListModel({u"editor"_s, u"browser"_s}, list));
            list->setFixedHeight(80);
            at.layout()->addWidget(list);
            auto* area = new QScrollArea(&at);
            area->setAccessibleName(u"Day timeline"_s);
            auto* content = new QLabel(u"a long day"_s);
            content->setFixedSize(300, 600);
            area->setWidget(content);
            area->setFixedHeight(80);
            at.layout()->addWidget(area);
        },
    };
    return kinds;
}

TEST(FocusRing, EveryKindOfControlDrawsItsFocusInBothThemes)
{
    QWidget window;
    new QVBoxLayout(&window);
    for (const auto& make : everyKindOfControl())
        make(window);
    window.resize(400, 1100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    test::expectEveryTabStopDrawsItsFocus(window, 60);
}

// A field one types into shows that it has the keys by its own border, beside its caret: a form's line and its box
// of several lines alike, in both themes. Its left edge holds the border only (the caret stands inside).
TEST(FocusRing, AFormsFieldsShowTheKeysByTheirBorder)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    const LabelledField line = labelledField(u"Name"_s, QString(), 0, false, &window);
    column->addWidget(line.box);
    QPlainTextEdit* box = formTextArea(u"Description"_s, 3, &window);
    column->addWidget(box);
    window.resize(320, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto leftEdge = [](QWidget& field) { return field.grab(QRect(0, 0, 3, field.height())).toImage(); };
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::apply(*qApp, dark);
        QCoreApplication::processEvents();
        for (QWidget* field : {static_cast<QWidget*>(line.edit), static_cast<QWidget*>(box)}) {
            field->clearFocus();
            const QImage unfocused = leftEdge(*field);
            test::focusInActiveWindow(*field, Qt::TabFocusReason);
            EXPECT_NE(leftEdge(*field), unfocused) << "no focused border: " << field->metaObject()->className();
        }
    }
    AppTheme::apply(*qApp, false);
}

} // namespace
} // namespace orvane
