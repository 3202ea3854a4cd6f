#include "ui/kit/lazy_row_list.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orvane {

namespace {
constexpr int kBatch = 40;

// Whether the keys go into a field of `row`: rebuilding it would take the field, and what was typed, from under
// them. A button of the row holding the focus (where an editor that closed leaves it) does not hold the row.
bool typingIn(const QWidget* row)
{
    QWidget* focus = QApplication::focusWidget();
    if (!row || !focus || !row->isAncestorOf(focus))
        return false;
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus)
        || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
}
} // namespace

LazyRowList::LazyRowList(KeyedRowsModelBase& model, QScrollArea* area, int spacing, QWidget* parent)
    : QWidget(parent), m_model(model), m_area(area), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value >= m_area->verticalScrollBar()->maximum() - 200)
            buildMore();
    });
    connect(&m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { insertRows(first, last); });
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { removeRows(first, last); });
    connect(&m_model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int from, int, const QModelIndex&, int to) { moveRow(from, to); });
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) { changeRows(first.row(), last.row()); });
    connect(&m_model, &QAbstractItemModel::modelReset, this, &LazyRowList::reset);
    // Queued: the focus also moves while windows close, when no row should be built.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!m_stale.isEmpty())
            QMetaObject::invokeMethod(this, &LazyRowList::refreshStale, Qt::QueuedConnection);
    });
}

QWidget* LazyRowList::make(int row)
{
    QWidget* widget = m_build(row, this);
    widget->setProperty("rowId", m_model.keyAt(row));
    // Shown at once: a hidden row would count as empty in the next layout pass and let the list shrink
    // under its scroll position.
    widget->setParent(this);
    widget->show();
    return widget;
}

void LazyRowList::buildMore()
{
    const int until = std::min(m_model.rowCount(), built() + kBatch);
    for (int row = built(); row < until; ++row) {
        QWidget* widget = make(row);
        m_layout->insertWidget(row, widget);
        m_widgets.append(widget);
    }
}

void LazyRowList::ensureReachable(int offset)
{
    while (built() < m_model.rowCount()) {
        adjustSize();
        if (sizeHint().height() - m_area->viewport()->height() >= offset)
            break;
        buildMore();
    }
}

QWidget* LazyRowList::rowWidget(const QString& id) const
{
    for (const QPointer<QWidget>& widget : m_widgets) {
        if (widget && widget->property("rowId").toString() == id)
            return widget;
    }
    return nullptr;
}

void LazyRowList::insertRows(int first, int last)
{
    // Rows past the built ones wait until they are scrolled to; the first batch is always there.
    const int limit = std::max(built(), std::min(kBatch, m_model.rowCount()));
    for (int row = first; row <= last && row < limit && row <= built(); ++row) {
        QWidget* widget = make(row);
        m_layout->insertWidget(row, widget);
        m_widgets.insert(row, widget);
    }
}

void LazyRowList::removeRows(int first, int last)
{
    for (int row = std::min(last, built() - 1); row >= first; --row) {
        if (QWidget* widget = m_widgets.takeAt(row)) {
            m_stale.remove(widget->property("rowId").toString());
            widget->hide();
            widget->deleteLater(); // a row's own button may have started this reload
        }
    }
    if (built() < std::min(kBatch, m_model.rowCount()))
        buildMore();
}

void LazyRowList::moveRow(int from, int to)
{
    // The model only moves rows towards the top.
    if (from < built()) {
        QWidget* widget = m_widgets.takeAt(from);
        m_layout->removeWidget(widget);
        m_layout->insertWidget(to, widget);
        m_widgets.insert(to, widget);
    } else if (to < built()) {
        QWidget* widget = make(to);
        m_layout->insertWidget(to, widget);
        m_widgets.insert(to, widget);
    }
}

void LazyRowList::changeRows(int first, int last)
{
    for (int row = first; row <= last && row < built(); ++row) {
        QWidget* old = m_widgets[row];
        if (typingIn(old)) {
            m_stale.insert(m_model.keyAt(row));
            continue;
        }
        QWidget* widget = make(row);
        if (old) {
            delete m_layout->replaceWidget(old, widget); // the replaced item is ours
            old->hide();
            old->deleteLater();
        } else {
            m_layout->insertWidget(row, widget);
        }
        m_widgets[row] = widget;
    }
}

void LazyRowList::refreshStale()
{
    for (int row = 0; row < built(); ++row) {
        const QString id = m_model.keyAt(row);
        if (!m_stale.contains(id) || typingIn(m_widgets[row]))
            continue;
        m_stale.remove(id);
        changeRows(row, row);
    }
}

void LazyRowList::reset()
{
    for (const QPointer<QWidget>& widget : std::as_const(m_widgets)) {
        if (widget) {
            widget->hide();
            widget->deleteLater();
        }
    }
    m_widgets.clear();
    m_stale.clear();
    buildMore();
}

} // namespace orvane
