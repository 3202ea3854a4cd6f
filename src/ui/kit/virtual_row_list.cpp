#include "ui/kit/virtual_row_list.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>

namespace orvane {

VirtualRowList::VirtualRowList(Factory make, QWidget* parent) : QAbstractScrollArea(parent), m_make(std::move(make))
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::NoRole); // the page shows through, as in a scroll area
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
}

void VirtualRowList::setMargins(const QMargins& margins)
{
    m_margins = margins;
    relayout();
}

void VirtualRowList::setSpacing(int spacing)
{
    m_spacing = spacing;
    relayout();
}

void VirtualRowList::setRows(QList<Row> rows)
{
    m_rows = std::move(rows);
    m_indexOf.clear();
    m_indexOf.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_indexOf.insert(m_rows[i].key, i);
    for (const QString& key : m_widgets.keys())
        if (!m_indexOf.contains(key))
            drop(key);
    relayout();
}

void VirtualRowList::refresh(const QString& key)
{
    if (!m_widgets.contains(key))
        return;
    if (focusedKey() == key)
        m_refocus = key;
    drop(key); // made anew by the next setRows(), which follows the change of the data
}

void VirtualRowList::refreshAll()
{
    m_refocus = focusedKey();
    for (const QString& key : m_widgets.keys())
        drop(key);
    place();
}

QList<QWidget*> VirtualRowList::rowWidgets() const
{
    QList<std::pair<int, QWidget*>> made;
    for (auto it = m_widgets.begin(); it != m_widgets.end(); ++it)
        made.append({m_indexOf.value(it.key()), it.value()});
    std::ranges::sort(made, {}, &std::pair<int, QWidget*>::first);
    QList<QWidget*> widgets;
    for (const auto& [index, widget] : made)
        widgets.append(widget);
    return widgets;
}

int VirtualRowList::contentHeight() const
{
    const int rows = m_tops.isEmpty() ? 0 : m_tops.last() + m_rows.last().height;
    return m_rows.isEmpty() ? 0 : rows + m_margins.bottom();
}

QSize VirtualRowList::sizeHint() const
{
    return {QAbstractScrollArea::sizeHint().width(), contentHeight()};
}

void VirtualRowList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void VirtualRowList::scrollContentsBy(int, int)
{
    place();
}

void VirtualRowList::relayout()
{
    m_tops.resize(m_rows.size());
    int top = m_margins.top();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (i > 0)
            top += m_rows[i].gap >= 0 ? m_rows[i].gap : m_spacing;
        m_tops[i] = top;
        top += m_rows[i].height;
    }
    QScrollBar* bar = verticalScrollBar();
    const int view = viewport()->height();
    bar->setPageStep(view);
    bar->setRange(0, std::max(0, contentHeight() - view)); // keeps the value where it still fits
    updateGeometry();
    place();
}

void VirtualRowList::place()
{
    const int offset = verticalScrollBar()->value();
    const int view = viewport()->height();
    const int width = viewport()->width() - m_margins.left() - m_margins.right();
    const auto first = std::ranges::upper_bound(m_tops, offset) - m_tops.begin();
    QSet<QString> keep;
    for (qsizetype i = std::max<qsizetype>(0, first - 1); i < m_rows.size() && m_tops[i] < offset + view; ++i)
        keep.insert(m_rows[i].key);
    // The row holding the focus stays made (out of sight) so that the focus does not jump.
    if (const QString focused = focusedKey(); !focused.isEmpty())
        keep.insert(focused);
    if (m_indexOf.contains(m_refocus))
        keep.insert(m_refocus);
    for (const QString& key : m_widgets.keys())
        if (!keep.contains(key))
            drop(key);
    for (const QString& key : keep) {
        const int index = m_indexOf.value(key);
        QWidget*& widget = m_widgets[key];
        if (!widget) {
            widget = m_make(index, viewport());
            widget->show();
            if (key == m_refocus)
                widget->setFocus();
        }
        widget->setGeometry(m_margins.left(), m_tops[index] - offset, width, m_rows[index].height);
        if (m_placed)
            m_placed(widget, index);
    }
    m_refocus.clear();
}

void VirtualRowList::drop(const QString& key)
{
    QWidget* widget = m_widgets.take(key);
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater(); // it may be the sender of the click that led here
}

QString VirtualRowList::focusedKey() const
{
    const QWidget* focus = QApplication::focusWidget();
    for (auto it = m_widgets.begin(); it != m_widgets.end(); ++it)
        if (focus && (it.value() == focus || it.value()->isAncestorOf(focus)))
            return it.key();
    return {};
}

} // namespace orvane
