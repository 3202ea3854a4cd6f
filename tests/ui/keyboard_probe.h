#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace orvane::test {

// Makes the widget's window the active one and gives the widget the focus, as a click into it would.
inline void focusInActiveWindow(QWidget& widget)
{
    QWidget* window = widget.window();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    widget.setFocus(Qt::OtherFocusReason);
}

// The widgets that Tab reaches from `start`, in order, over at most `presses` presses or until it comes round again.
inline QList<QWidget*> tabChain(QWidget& start, int presses)
{
    focusInActiveWindow(start);
    QList<QWidget*> reached;
    for (int i = 0; i < presses && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == &start || reached.contains(now))
            break;
        reached << now;
    }
    return reached;
}

} // namespace orvane::test
