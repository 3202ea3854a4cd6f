#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

class QLabel;

namespace orvane {

namespace detail {
// Carries an overlay's value to its awaiter. It outlives the overlay, since QCoro resumes a signal's
// awaiter through a queued call that would be dropped with its sender.
class OverlayDone final : public QObject {
    Q_OBJECT
signals:
    void done(const QVariant& value);
};
} // namespace detail

// An in-window dialog or bottom sheet: a scrim over the window's content with the content on a card, centred
// (dialog) or along the bottom edge (sheet). A main window's menu widget (the title bar the application draws in
// place of the system's) stays uncovered, as the system's would. It is awaited, never run in a nested event loop: the content
// calls Overlay::finish(value) (or Overlay::containing(this)->finish(value)) and the awaiting code gets
// the value; a dismissal (tap on the scrim or Esc, both only when `dismissible`) gives an invalid QVariant.
// While it is open, what lies behind it in the window is disabled, so that no click, key, shortcut or screen
// reader's action reaches it, but for the widgets marked to stay usable (the window's own buttons); Tab moves only
// between the card's widgets. A dialog of the system blocks the whole window the same way (WindowBlock). An overlay opened from inside an area
// that closes its overlays (a page of the shell, another overlay) finishes with no value when that area is hidden
// or deleted, so that it never lies over another page. The overlay deletes itself, and its content, once finished.
//
//     auto* form = new RenameForm(task.title);          // calls Overlay::containing(this)->finish(newTitle)
//     const QVariant answer = co_await Overlay::show(this, form, {.dismissible = false});
//     if (!self || !answer.isValid()) co_return;           // closed, or the page went away meanwhile
class Overlay final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Dialog, Sheet };
    struct Options {
        Kind kind = Kind::Dialog;
        bool dismissible = true;  // a tap on the scrim and Esc close it (with no value)
        int maxWidth = 560;       // the card's widest (a sheet spans the window up to this width)
        bool draggable = false;   // sheet only: a handle drags its height between the two limits
        double minHeight = 0.25;  // sheet height limits, as fractions of the window's height
        double maxHeight = 0.9;
        // A dialog's card at that top left corner, in the window's coordinates; centred when none.
        std::optional<QPoint> corner = std::nullopt;
        bool scrim = true; // dims the window behind; without it the window shows as it is (a tap still dismisses)
    };

    // Opens over the context's window at once; the overlay takes the content. The keys go to the content's chosen
    // field, else the first of its body (not a close button beside its title); as it closes they go back to the
    // opener: what had the focus within the context, else the context itself where it takes the focus, else what had
    // it in the window, else the window's first control past its title bar.
    static Overlay* open(QWidget* context, QWidget* content, Options options);
    // Opens and waits for the value.
    static QCoro::Task<QVariant> show(QWidget* context, QWidget* content, Options options);
    static QCoro::Task<QVariant> show(QWidget* context, QWidget* content) { return show(context, content, Options{}); }
    static Overlay* containing(const QWidget* widget); // the overlay a content widget lives in, if any
    // Overlays opened from inside `area` close when it is hidden or deleted.
    static void closeWith(QWidget& area);
    // Marks the label that shows a dialog's or a sheet's title: screen readers announce the overlay as a dialog
    // named by what the label reads, now and after a relabel. A content without a title line names the dialog by
    // its own accessible name (a calendar, a menu).
    static void nameByTitle(QLabel& title);
    // A widget of the window that overlays never disable, with all it holds: a transient message that shows above
    // them, the window's own buttons in the title bar the application draws. What holds it stays enabled while
    // the rest of what that holds is disabled. A dialog of the system disables it too.
    static void staysUsable(QWidget& widget);
    // A control made anew in place of another (a list's row remade with new data) takes over as the opener of the
    // overlays that one opened: they give the keys back to it as they close.
    static void handOverOpener(const QWidget& previous, QWidget& made);
    // Moves the focus as Tab (or Shift+Tab) does in the window's topmost overlay: a widget shown above the
    // overlays (a transient message's button) hands Tab back to it. False when no overlay is open there.
    static bool tabInTopmost(QWidget& window, bool next);

    QCoro::Task<QVariant> result(); // the value given to finish(), invalid when dismissed
    void finish(QVariant value = {});
    void dismiss(); // what a tap outside or Esc does when the overlay is dismissible
    bool isFinished() const { return m_finished; }
    QWidget* content() const { return m_content; }
    QRect cardGeometry() const;
    const Options& options() const { return m_options; }

signals:
    void finished(const QVariant& value);

protected:
    ~Overlay() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override; // Tab stays inside the card and what shows above it

private:
    Overlay(QWidget* window, QWidget* content, Options options);
    void place();
    QRect handleRect() const;
    void focusFirst();
    static QWidget* openerOf(QWidget& context);

    void complete(const QVariant& value);
    void followOwner(QWidget* context);
    static void blockBehindTopmost(QWidget& window);
    static Overlay* topmost(QWidget& window);
    // Counts a dialog of the system that opens over the window (or closes), which blocks the whole of it.
    static void blockWholeWindow(QWidget& window, bool open);
    friend class WindowBlock;

    QWidget* m_content;
    QWidget* m_card;
    QPointer<detail::OverlayDone> m_done;
    QPointer<QWidget> m_owner;       // the area whose hiding closes this overlay, if any
    QPointer<QWidget> m_returnFocus; // the opener, which takes the focus back when the overlay closes
    QPointer<QWidget> m_waitingFocus; // where the keys wait while the content's body has no control yet
    Options m_options;
    bool m_finished = false;
    int m_sheetHeight = -1; // chosen by dragging; the content's preferred height until then
    std::optional<int> m_dragStartY;
    int m_dragStartHeight = 0;
};

} // namespace orvane
