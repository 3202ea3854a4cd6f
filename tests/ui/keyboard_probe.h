#pragma once

#include "ui/style/app_theme.h"
#include "ui/text/language.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace orvane::test {

// The controls that get the keys while it lives, one after another: what a screen reader announces (nothing for a
// moment with no control).
class KeysReached final {
public:
    KeysReached()
    {
        QObject::connect(qApp, &QApplication::focusChanged, &m_listening, [this](QWidget*, QWidget* now) {
            if (now)
                m_reached << now;
        });
    }
    void clear() { m_reached.clear(); }
    QList<QWidget*> controls() const
    {
        QList<QWidget*> controls;
        for (const QPointer<QWidget>& w : m_reached)
            controls << w.data();
        return controls;
    }
    // Class and name of each, or "(gone)", for a failure's message.
    std::string names() const
    {
        QStringList names;
        for (const QPointer<QWidget>& w : m_reached)
            names << (w ? QString::fromLatin1(w->metaObject()->className()) + u' ' + w->accessibleName()
                        : QStringLiteral("(gone)"));
        return names.join(QStringLiteral(", ")).toStdString();
    }

private:
    QObject m_listening;
    QList<QPointer<QWidget>> m_reached;
};

// Makes the widget's window the active one and gives the widget the focus, as a click into it would (or, given
// Qt::TabFocusReason, as Tab would).
inline void focusInActiveWindow(QWidget& widget, Qt::FocusReason reason = Qt::OtherFocusReason)
{
    QWidget* window = widget.window();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    widget.setFocus(reason);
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

// Work that a press starts and that a stand-in holds until the test lets it go.
struct HeldWork {
    std::function<int()> asked;  // how many times the work was asked for so far
    std::function<void()> letGo; // the stand-in answers
    std::function<bool()> ended; // the page shows how the work ended
};

// `key` on `control`, given the keys, starts work that `work` holds: the keys stay on the control while it runs and
// after it, passing to no other control on the way (each a jump a screen reader would announce), a second press
// meanwhile asks for nothing, and the control can act again once the work has ended.
inline void expectTheKeysStayThroughTheWork(QWidget& control, Qt::Key key, const HeldWork& work)
{
    focusInActiveWindow(control);
    ASSERT_EQ(QApplication::focusWidget(), &control);
    FocusRecorder moves;
    QTest::keyClick(&control, key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return work.asked() == 1; }, 10000)) << "asked " << work.asked() << " times";
    EXPECT_EQ(QApplication::focusWidget(), &control) << "the keys left while the work runs";
    QTest::keyClick(&control, key);
    QTest::qWait(1);
    EXPECT_EQ(work.asked(), 1) << "a second press during the work";

    work.letGo();
    ASSERT_TRUE(QTest::qWaitFor(work.ended, 10000));
    EXPECT_EQ(QApplication::focusWidget(), &control) << "the keys are elsewhere after the work";
    EXPECT_TRUE(moves.taken.isEmpty()) << "the keys passed through " << moves.taken.size() << " other controls";
    EXPECT_TRUE(control.isEnabled());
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

// The first control inside `area` that Tab stops at.
inline QWidget* firstTabStopIn(QWidget& area)
{
    for (QWidget* w = area.nextInFocusChain(); w && w != &area; w = w->nextInFocusChain())
        if (area.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

// The node a screen reader finds focused while `stop` has the keys: the deepest one that says it is, from the
// stop's own node down (a reader that looks for the focus, not only one told of it, stops there).
inline QAccessibleInterface* focusedNodeAt(QWidget& stop)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&stop);
    for (QAccessibleInterface* deeper = node; deeper;) {
        node = deeper;
        deeper = nullptr;
        for (int i = 0; i < node->childCount() && !deeper; ++i) {
            QAccessibleInterface* child = node->child(i);
            if (child && child->state().focused)
                deeper = child;
        }
    }
    return node;
}

// Each stop that Tab reaches from the first control in `area`, over at most `presses` presses, with what a screen
// reader says there: the name of the node it finds focused.
struct NamedStop {
    QWidget* stop;
    QString name;
};

inline QList<NamedStop> namedTabStops(QWidget& area, int presses)
{
    QWidget* first = firstTabStopIn(area);
    EXPECT_NE(first, nullptr);
    if (!first)
        return {};
    QList<QWidget*> stops{first};
    stops += tabChain(*first, presses);
    QList<NamedStop> named;
    for (QWidget* stop : std::as_const(stops)) {
        stop->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* node = focusedNodeAt(*stop);
        named.append({stop, node ? node->text(QAccessible::Name) : QString()});
    }
    return named;
}

inline QStringList namesOf(const QList<NamedStop>& stops)
{
    QStringList names;
    for (const NamedStop& s : stops)
        names << s.name;
    return names;
}

// Every control that Tab reaches from the first one in `area`, over at most `presses` presses, has a name a screen
// reader can say, on the node it finds focused there.
inline void expectEveryTabStopNamed(QWidget& area, int presses)
{
    for (const NamedStop& s : namedTabStops(area, presses)) {
        EXPECT_FALSE(s.name.isEmpty()) << "an unnamed stop: " << s.stop->metaObject()->className() << " "
                                       << s.stop->objectName().toStdString();
    }
}

// Tells the widgets under `top` of a language switch, as the language switcher does.
inline void switchLanguage(QWidget& top, Language language)
{
    setActiveLanguage(language);
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&top, &event);
    QCoreApplication::processEvents();
}

// What the window shows of `control` and a few pixels round it, where a focus ring goes.
inline QImage shownAround(QWidget& control)
{
    QWidget* window = control.window();
    const QRect placed(control.mapTo(window, QPoint(0, 0)), control.size());
    return window->grab(placed.adjusted(-4, -4, 4, 4) & window->rect()).toImage();
}

// Tab from the control before `field` gives it the keys, and the window shows it round `box`, which frames the
// field: its left edge and a few pixels beside it change (the field's caret stands further in).
inline void expectTabShowsTheKeysRound(QWidget& field, QWidget& box)
{
    const auto leftEdge = [&box] {
        const QRect placed(box.mapTo(box.window(), QPoint(0, 0)), box.size());
        return box.window()->grab(QRect(placed.left() - 4, placed.top() - 4, 8, placed.height() + 8)).toImage();
    };
    focusInActiveWindow(field, Qt::TabFocusReason);
    QTest::keyClick(&field, Qt::Key_Backtab);
    QWidget* before = QApplication::focusWidget();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(before, &field);
    QCoreApplication::processEvents();
    const QImage away = leftEdge();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &field);
    QCoreApplication::processEvents();
    EXPECT_NE(leftEdge(), away) << "only the caret shows the keys in " << box.objectName().toStdString();
}

// Every control that Tab reaches from the first one in `area`, over at most `presses` presses, draws its focus in
// the light and the dark theme: what the window shows round it changes as the focus leaves it.
inline void expectEveryTabStopDrawsItsFocus(QWidget& area, int presses)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::apply(*qApp, dark);
        QCoreApplication::processEvents();
        QWidget* first = firstTabStopIn(area);
        ASSERT_NE(first, nullptr);
        if (first->hasFocus())
            first->clearFocus(); // the focus comes to it as from Tab, which shows it where it is scrolled away
        focusInActiveWindow(*first, Qt::TabFocusReason);
        QList<QWidget*> reached;
        for (QWidget* stop = first; stop && !reached.contains(stop) && reached.size() <= presses;) {
            reached << stop;
            const QImage focused = shownAround(*stop);
            stop->clearFocus();
            EXPECT_NE(shownAround(*stop), focused)
                << "no focus drawn: " << stop->metaObject()->className() << " " << stop->objectName().toStdString()
                << " " << QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name).toStdString();
            stop->setFocus(Qt::TabFocusReason);
            QTest::keyClick(stop, Qt::Key_Tab);
            stop = QApplication::focusWidget();
        }
    }
    AppTheme::apply(*qApp, false);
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
