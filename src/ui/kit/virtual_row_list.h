#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>
#include <utility>

class QScrollArea;

namespace orvane {

class KeyedRowsModelBase;

// A scrolled column of row widgets that makes widgets only for the rows in view (and keeps the one holding the
// focus), for rows too rich for a delegate: buttons, fields, check boxes, swipe gestures, drags.
//
// The rows come either from a keyed model, which the list follows (inserted, removed and moved rows keep the
// widgets of the others; a changed row is updated in place by the update hook, or made anew, its new controls taking
// over the focus and the dialogs opened from the old ones), or from the owner,
// who lists them by key and height with setRows(). Either way the widgets of the keys still listed stay, so the
// scroll position, the focus and whatever a row widget holds survive a reload. With a reuse hook, the widget of a
// row that left the view or the list shows a row that came into it, where the hook accepts it, instead of one
// being made for it: a search or a scroll then moves widgets instead of making them.
//
// A row listed with height 0 (every row of a model) takes the height its widget asks for, at the list's width;
// rows not made yet count with the height of the last one measured. Such rows are also made within a screen above
// and below the view, so their heights are known before they are scrolled to.
//
// The keys follow what shows: a control of a row that Tab or Shift+Tab reaches is scrolled into view, and Tab from a
// row scrolled out of view (kept for its focus) goes to the first row in view, Shift+Tab to the last. Home and End
// (left to the list by the control holding the focus) go to the first and the last row: shown, with the focus on it.
// Down and Up go a row at a time, to the same control of the next (or previous) row, shown whole, past rows where it
// cannot take the keys (a disabled check box); where no row further on has it, to the next row's first control, and
// from there on in the same column again. At the last (or first) row they leave the focus where it is. With no row
// holding the keys they scroll the list.
//
//     auto* list = new VirtualRowList(m_model, [this](int row, QWidget* parent) { return cardFor(row, parent); });
//     list->setUpdateHook([this](QWidget* card, int row) { static_cast<Card*>(card)->show(m_model.rowAt(row)); });
//     list->setMargins({16, 16, 16, 16});
//     list->setSpacing(8);
class VirtualRowList final : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Row {
        QString key;
        int height = 0; // 0: as tall as the row's widget asks
        int gap = -1;   // above the row; -1 for the list's spacing
    };
    using Factory = std::function<QWidget*(int index, QWidget* parent)>;
    using Placed = std::function<void(QWidget* widget, int index)>;   // told each row's index when it is placed
    using Update = std::function<void(QWidget* widget, int index)>;   // shows a changed row in its widget
    using Carry = std::function<void(QWidget* previous, QWidget* made)>; // what a remade row takes over
    using Reuse = std::function<bool(QWidget* widget, int index)>; // shows the row in the widget; false: it cannot

    explicit VirtualRowList(Factory make, QWidget* parent = nullptr);
    VirtualRowList(KeyedRowsModelBase& model, Factory make, QWidget* parent = nullptr);
    ~VirtualRowList() override;

    void setPlacedHook(Placed placed) { m_placed = std::move(placed); }
    void setUpdateHook(Update update) { m_update = std::move(update); }
    void setCarryHook(Carry carry) { m_carry = std::move(carry); }
    void setReuseHook(Reuse reuse) { m_reuse = std::move(reuse); }
    void setMargins(const QMargins& margins);
    void setSpacing(int spacing);
    // For a list among other content: the list grows to its rows' height and, inside a scrolled page, makes the
    // widgets of the rows within the page's view (with no page, of every row: for short lists). Not scrolling
    // itself, it is no Tab stop of its own.
    void growInside(QScrollArea* page);

    void setRows(QList<Row> rows);
    const QList<Row>& rows() const { return m_rows; }
    // Drops a row's widget after its data changed; the next placing makes it anew, and the new one's controls take
    // over from the old one's: the focus, and the dialogs opened from them give the keys back to them.
    void refresh(const QString& key);
    void refreshAll();

    // The row widgets made now, in list order.
    QList<QWidget*> rowWidgets() const;
    QWidget* widgetFor(const QString& key) const { return m_widgets.value(key); }
    QWidget* widgetAt(int index) const;
    int contentHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Which control of its row a control is, to find the one that stands for it in another row (a remade one, the
    // next): of the same kind, object name and name, else of the same kind at the same place among those of its kind.
    struct RowColumn {
        RowColumn(const QWidget& control, const QList<QWidget*>& stops); // `stops`: those of the control's row
        QWidget* in(const QList<QWidget*>& stops) const; // none where the row has no such control

        const QMetaObject* kind = nullptr;
        QString objectName;
        QString name;
        qsizetype place = 0;
    };

    void followModel();
    void listModelRows();
    void changeModelRows(int first, int last);
    void refreshStale();
    void relayout();
    void place();
    void placeLater();
    void orderChildren(const QList<QString>& shown); // the shown rows' widgets in list order among the children
    void orderFocusChain(const QList<QString>& shown); // Tab goes through them in list order, from the list on
    bool inView(const QWidget& row) const; // some of the row shows in the list's view (or the page's)
    bool wholeInView(const QWidget& row) const;
    QWidget* firstTakingTab(const QList<QWidget*>& stops) const; // the first that Tab could give the keys now
    QWidget* stopInView(bool first) const; // the first (or last) control that Tab reaches in the rows in view
    void bringIntoView(QWidget& control); // scrolls the row holding the control into view
    void focusEnd(bool first); // scrolls the first (or last) row into view and gives its first control the focus
    bool stepFocus(bool down); // Down or Up from a row's control; false where no row holds the keys
    QWidget* showRow(int index); // scrolled whole into view (its top where it is taller), made
    QWidget* make(int index);
    QWidget* reuse(int index); // a spare widget that takes the row, if any
    bool measure(QWidget* widget, int index, int width);
    int heightOf(int index) const;
    std::pair<int, int> shownSpan() const; // the part of the content to make widgets for
    void retire(const QString& key); // takes a changed row's widget away, to be made anew
    void handOver(QWidget& previous, QWidget& made); // the focus and the dialogs' openers go to the new row's controls
    void drop(const QString& key);
    void release(const QString& key); // drops the row's widget, or keeps it as a spare when it can be reused
    void dropSparesLater();
    QString focusedKey() const;

    KeyedRowsModelBase* m_model = nullptr;
    bool m_relistWhenSettled = false; // the model changed while bringing in a new list
    Factory m_make;
    Placed m_placed;
    Update m_update;
    Carry m_carry;
    Reuse m_reuse;
    bool m_grows = false;
    QPointer<QScrollArea> m_page;
    QPointer<QWidget> m_pageViewport; // compared with while the page is being destroyed, when it is no scroll area
    QMetaObject::Connection m_focusWatch;
    QObject* m_rowControlWatch; // tells of a row's control that Tab gave the focus, and of Down and Up on a button
    QMargins m_margins;
    int m_spacing = 0;
    QList<Row> m_rows;
    QList<int> m_tops;
    QHash<QString, int> m_indexOf;
    QHash<QString, QWidget*> m_widgets;
    QHash<QString, int> m_measured;            // heights of rows sized by their widgets
    int m_estimate = 40;                       // the height of a measured row not made yet
    QHash<QString, QPointer<QWidget>> m_replaced; // widgets of changed rows, until their new ones took over
    QList<QWidget*> m_spares;                  // widgets of rows that went, until a placing reuses them
    QSet<QString> m_stale;                     // changed rows kept while text is typed into them
    std::optional<std::pair<RowColumn, QPointer<QWidget>>> m_keptColumn; // the column Down or Up left for the control
    bool m_placeQueued = false;
    bool m_dropQueued = false;
    int m_placing = 0;
};

} // namespace orvane
