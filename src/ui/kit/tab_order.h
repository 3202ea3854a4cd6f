#pragma once

#include <QList>

#include <functional>

class QWidget;

namespace orvane {

// Makes Tab go through the controls inside `parts` part by part, in the order given, each part's controls in the
// order Tab already takes among them; the first control keeps its place in the window's order. A part that is no
// stop itself (a list that places its rows after itself) is moved there too. For a view whose pieces are made, or
// filled, in another order than they read; call it again once a part made new controls.
//
//     chainTabStops({m_previous, m_date, m_next});          // made as previous, next, date
//     chainTabStops({m_topBar, m_timeline, m_panel});        // the top bar's device pills come with its data
void chainTabStops(const QList<QWidget*>& parts);

// Gives `made`, which takes the place of `replaced` on screen, that place in the Tab order too: made later, its
// controls would otherwise come after every control made before them. Call it before `replaced` goes.
//
//     layout->replaceWidget(m_row, row);
//     takeTabPlace(*row, *m_row);
void takeTabPlace(QWidget& made, QWidget& replaced);

// The first control inside `holder` that Tab stops at and that shows with it (with room, where it is on screen), or
// none.
QWidget* firstShownTabStop(QWidget& holder);
// The control that Shift+Tab from `part` stops at: the last one before it in the window's Tab order that shows, with
// room, or none.
QWidget* previousShownTabStop(QWidget& part);

// How keys cross a swap of parts, for parts that come back (a page's faces).
struct KeysAcrossSwap {
    bool backWhereTheyWere = false; // to the control that had them when the coming part last showed, if any
    bool stayInComingPart = false;  // onto a coming part without controls (a spinner), rather than before the holder
};

// Runs `swap`, which hides `leaving` for `coming` in its place inside `holder`. Keys held in `leaving` go, before it
// hides, to the first control of `coming`, or, where it has none, to the control before `holder` (parts made later may
// stand anywhere in the Tab order), as `how` allows; and to nothing in between: a part that hides holding the keys
// sends them on round the window, past the title bar, where a reader announces them. They go only to a control that
// shows, with room: `coming` comes up where `leaving` stands first, as what it shows may hang on its size.
//
//     swapKeepingKeys(*this, *m_content, *content, [&] { m_content->hide(); });
void swapKeepingKeys(QWidget& holder, QWidget& leaving, QWidget& coming, const std::function<void()>& swap,
                     KeysAcrossSwap how = {});

} // namespace orvane
