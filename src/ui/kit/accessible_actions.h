#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orvane {

// One thing a screen reader can do on a widget: a name (Qt's own, such as "Press", or the shown text of the
// entry it stands for) and what it runs.
struct AccessibleAction {
    QString name;
    std::function<void()> run;
};

// Gives a widget that is not a button (a card, a row that opens a menu) the accessible actions that the pointer has
// on it, so that a screen reader does what a click, a swipe or a menu entry does; nothing runs while the widget is
// disabled (an overlay is open over it, say). Calling it again replaces the actions (a relabelled entry).
//
//     offerActions(*card, QAccessible::Button, {{QAccessibleActionInterface::pressAction(), [this] { emit tapped(); }},
//                                              {t(text::kDeleteGoal), [this] { emit deleteRequested(); }}});
void offerActions(QWidget& widget, QAccessible::Role role, QList<AccessibleAction> actions);
bool offersActions(const QWidget& widget);

// Tells screen readers that a widget given actions, or a button, is an entry of a list that can be chosen (a day of
// a calendar, say), and whether it is the chosen one.
void setAccessibleSelected(QWidget& widget, bool selected);
std::optional<bool> accessibleSelected(const QWidget& widget); // nothing for a widget that is no such entry

} // namespace orvane
