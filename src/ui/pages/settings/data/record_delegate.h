#pragma once

#include <QColor>
#include <QIcon>
#include <QSet>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace orvane {

struct UsageEvent;

// The six column cells of a table row (or of the header) inside `row`, in the widths 2:2:3:3:2:1.
QList<QRect> recordColumns(const QRect& row);

// Draws the record editor's rows of a UsageEventsModel: table rows with a divider under each in the wide
// layout, cards whose title line opens the whole title and key below it in the narrow one. A click on a row's
// pencil reports editRequested; idle rows show the pencil crossed out and cannot be edited.
class RecordDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 39; // a table row with its divider
    static constexpr int kCardGap = 8;

    explicit RecordDelegate(QAbstractItemView& view);

    void setWide(bool wide) { m_wide = wide; }
    bool isWide() const { return m_wide; }
    bool isExpanded(const QString& id) const { return m_expanded.contains(id); }
    void setExpanded(const QModelIndex& index, bool open);

    // Where a row drawn in `rect` has its pencil, and (cards only) its title line; empty where there is none.
    QRect editButtonRect(const QRect& rect, const UsageEvent& event) const;
    QRect expanderRect(const QRect& rect, const UsageEvent& event) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void editRequested(const QModelIndex& index);

private:
    void paintTableRow(QPainter& painter, const QStyleOptionViewItem& option, const UsageEvent& event) const;
    void paintCard(QPainter& painter, const QStyleOptionViewItem& option, const UsageEvent& event) const;
    void paintChip(QPainter& painter, const QRect& cell, const UsageEvent& event) const;
    QRect cardRect(const QRect& rect) const { return rect.adjusted(0, 0, 0, -kCardGap); }
    int detailsHeight(const UsageEvent& event, int width) const;
    QRect detailsTitleRect(const QRect& card, const QString& title) const;
    const UsageEvent& eventAt(const QModelIndex& index) const;

    QAbstractItemView& m_view;
    bool m_wide = true;
    QSet<QString> m_expanded;
    QIcon m_edit;
    QIcon m_editOff;
    QIcon m_coffee;
};

} // namespace orvane
