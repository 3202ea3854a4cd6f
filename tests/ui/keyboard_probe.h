#pragma once

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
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

// The widgets that take the keys while it lives, in order, each time one does: what a screen reader is told of as
// focused, one after another.
class FocusRecorder final : public QObject {
public:
    FocusRecorder() { qApp->installEventFilter(this); }
    QList<QWidget*> taken;
    QList<QPointer<QWidget>> followed; // the same, each null once its widget is deleted

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            taken << static_cast<QWidget*>(watched);
            followed << static_cast<QWidget*>(watched);
        }
        return false;
    }
};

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

// The first control inside `area` that Tab stops at.
inline QWidget* firstTabStopIn(QWidget& area)
{
    for (QWidget* w = area.nextInFocusChain(); w && w != &area; w = w->nextInFocusChain())
        if (area.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

// Every control that Tab reaches from the first one in `area`, over at most `presses` presses, has a name a screen
// reader can say.
inline void expectEveryTabStopNamed(QWidget& area, int presses)
{
    QWidget* first = firstTabStopIn(area);
    ASSERT_NE(first, nullptr);
    QList<QWidget*> stops{first};
    stops += tabChain(*first, presses);
    for (QWidget* stop : std::as_const(stops)) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(stop);
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->text(QAccessible::Name).isEmpty())
            << "an unnamed stop: " << stop->metaObject()->className() << " " << stop->objectName().toStdString();
    }
}

// The names a screen reader gives the controls that Tab stops at inside `row`, in the order of the focus chain.
inline QStringList stopNamesIn(QWidget& row)
{
    QStringList names;
    for (QWidget* w = row.nextInFocusChain(); w && w != &row; w = w->nextInFocusChain()) {
        if (!row.isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&row))
            continue;
        if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(w))
            names << node->text(QAccessible::Name);
    }
    return names;
}

// The controls in `stops` stand in the order in which the eye reads `view`, top to bottom and left to right on each
// line: each below the one before, or beside it on its line (their heights overlap) and to its right.
inline void expectInReadingOrder(const QList<QWidget*>& stops, const QWidget& view)
{
    const auto placeOf = [&view](const QWidget* w) { return QRect(w->mapTo(&view, QPoint(0, 0)), w->size()); };
    const auto named = [](const QWidget* w) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w));
        return std::string(w->metaObject()->className()) + " '"
               + (node ? node->text(QAccessible::Name).toStdString() : std::string()) + "'";
    };
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const QRect before = placeOf(stops[i - 1]);
        const QRect at = placeOf(stops[i]);
        const bool below = at.top() > before.bottom();
        const bool besideRight = at.top() <= before.bottom() && at.bottom() >= before.top() && at.left() >= before.left();
        EXPECT_TRUE(below || besideRight) << named(stops[i]) << " comes after " << named(stops[i - 1]) << " but stands "
                                          << "before it on screen";
    }
}

// A form's empty field of several lines as the keys and screen readers meet it: what is typed stays as typed, Tab
// moves on from it as from any field and Shift+Tab comes back, a click into it focuses it, and its node is a text
// field named `name` that reads what was typed.
inline void expectAFormsTextArea(QPlainTextEdit& field, const QString& name)
{
    ASSERT_TRUE(field.toPlainText().isEmpty());
    focusInActiveWindow(field);
    QTest::keyClicks(&field, QStringLiteral("ab"));
    QTest::keyClick(&field, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    EXPECT_NE(next, &field) << "Tab stays in the field";
    EXPECT_EQ(field.toPlainText(), QStringLiteral("ab"));
    if (next && next != &field) {
        QTest::keyClick(next, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), &field) << "Shift+Tab comes back";
    }
    field.clearFocus();
    QTest::mouseClick(field.viewport(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), &field);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&field);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::EditableText);
    EXPECT_EQ(node->text(QAccessible::Name), name);
    EXPECT_EQ(node->text(QAccessible::Value), QStringLiteral("ab"));
}

} // namespace orvane::test
