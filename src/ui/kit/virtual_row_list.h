#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QMargins>

#include <functional>

namespace orvane {

// A scrolled column of row widgets that makes widgets only for the rows in view (and keeps the one holding the
// focus), for rows too rich for a delegate: buttons, check boxes, swipe gestures, drags. The owner lists the
// rows by key and height; a new list keeps the widgets of the keys still listed, so the scroll position, the
// focus and whatever a row widget holds survive a reload. refresh() drops a row's widget after its data changed;
// the next setRows() makes it anew (with the focus, when it held it).
class VirtualRowList final : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Row {
        QString key;
        int height = 0;
        int gap = -1; // above the row; -1 for the list's spacing
    };
    using Factory = std::function<QWidget*(int index, QWidget* parent)>;
    using Placed = std::function<void(QWidget* widget, int index)>; // told each row's index when it is placed

    explicit VirtualRowList(Factory make, QWidget* parent = nullptr);

    void setPlacedHook(Placed placed) { m_placed = std::move(placed); }
    void setMargins(const QMargins& margins);
    void setSpacing(int spacing);

    void setRows(QList<Row> rows);
    const QList<Row>& rows() const { return m_rows; }
    void refresh(const QString& key);
    void refreshAll();

    // The row widgets made now, in list order.
    QList<QWidget*> rowWidgets() const;
    QWidget* widgetFor(const QString& key) const { return m_widgets.value(key); }
    int contentHeight() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    void place();
    void drop(const QString& key);
    QString focusedKey() const;

    Factory m_make;
    Placed m_placed;
    QMargins m_margins;
    int m_spacing = 0;
    QList<Row> m_rows;
    QList<int> m_tops;
    QHash<QString, int> m_indexOf;
    QHash<QString, QWidget*> m_widgets;
    QString m_refocus; // a row whose widget held the focus when it was dropped to be made anew
};

} // namespace orvane
