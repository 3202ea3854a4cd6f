#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWidget>

namespace orvane::test {

// What a screen reader's Press does to a control.
inline void accessiblePress(QWidget* control)
{
    QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
}

} // namespace orvane::test
