#include "ui/pages/settings/apps/keyed_rows.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvane::settings {

int KeyedRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant KeyedRowModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const KeyedRow& row = m_rows.at(index.row());
    if (role == Qt::DisplayRole)
        return row.id;
    if (role == FingerprintRole)
        return row.fingerprint;
    return {};
}

void KeyedRowModel::setRows(QList<KeyedRow> rows)
{
    QHash<QString, int> seen;
    for (KeyedRow& row : rows) {
        const int n = seen[row.id]++;
        if (n > 0)
            row.id += u'\x1f' + QString::number(n);
    }
    QSet<QString> wanted;
    for (const KeyedRow& row : rows)
        wanted.insert(row.id);

    // Rows that went, in runs from the end.
    for (int last = static_cast<int>(m_rows.size()) - 1; last >= 0; --last) {
        if (wanted.contains(m_rows[last].id))
            continue;
        int first = last;
        while (first > 0 && !wanted.contains(m_rows[first - 1].id))
            --first;
        beginRemoveRows({}, first, last);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }

    QSet<QString> present;
    for (const KeyedRow& row : m_rows)
        present.insert(row.id);
    for (int i = 0; i < rows.size(); ++i) {
        if (i < m_rows.size() && m_rows[i].id == rows[i].id) {
            if (m_rows[i].fingerprint != rows[i].fingerprint) {
                m_rows[i].fingerprint = rows[i].fingerprint;
                emit dataChanged(index(i), index(i));
            }
            continue;
        }
        if (!present.contains(rows[i].id)) {
            int last = i;
            while (last + 1 < rows.size() && !present.contains(rows[last + 1].id))
                ++last;
            beginInsertRows({}, i, last);
            for (int k = i; k <= last; ++k)
                m_rows.insert(k, rows[k]);
            endInsertRows();
            i = last;
            continue;
        }
        int from = i + 1;
        while (m_rows[from].id != rows[i].id)
            ++from;
        beginMoveRows({}, from, from, {}, i);
        m_rows.move(from, i);
        endMoveRows();
        if (m_rows[i].fingerprint != rows[i].fingerprint) {
            m_rows[i].fingerprint = rows[i].fingerprint;
            emit dataChanged(index(i), index(i));
        }
    }
}

namespace {
constexpr int kBatch = 40;
} // namespace

KeyedRowList::KeyedRowList(KeyedRowModel& model, QScrollArea* area, int spacing, QWidget* parent)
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
    connect(&m_model, &QAbstractItemModel::modelReset, this, &KeyedRowList::reset);
    // Queued: the focus also moves while windows close, when no row should be built.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!m_stale.isEmpty())
            QMetaObject::invokeMethod(this, &KeyedRowList::refreshStale, Qt::QueuedConnection);
    });
}

QWidget* KeyedRowList::make(int row)
{
    QWidget* widget = m_build(row, this);
    widget->setProperty("rowId", m_model.rows().at(row).id);
    // Shown at once: a hidden row would count as empty in the next layout pass and let the list shrink
    // under its scroll position.
    widget->setParent(this);
    widget->show();
    return widget;
}

void KeyedRowList::buildMore()
{
    const int until = std::min(m_model.rowCount(), built() + kBatch);
    for (int row = built(); row < until; ++row) {
        QWidget* widget = make(row);
        m_layout->insertWidget(row, widget);
        m_widgets.append(widget);
    }
}

void KeyedRowList::ensureReachable(int offset)
{
    while (built() < m_model.rowCount()) {
        adjustSize();
        if (sizeHint().height() - m_area->viewport()->height() >= offset)
            break;
        buildMore();
    }
}

QWidget* KeyedRowList::rowWidget(const QString& id) const
{
    for (const QPointer<QWidget>& widget : m_widgets) {
        if (widget && widget->property("rowId").toString() == id)
            return widget;
    }
    return nullptr;
}

void KeyedRowList::insertRows(int first, int last)
{
    // Rows past the built ones wait until they are scrolled to; the first batch is always there.
    const int limit = std::max(built(), std::min(kBatch, m_model.rowCount()));
    for (int row = first; row <= last && row < limit && row <= built(); ++row) {
        QWidget* widget = make(row);
        m_layout->insertWidget(row, widget);
        m_widgets.insert(row, widget);
    }
}

void KeyedRowList::removeRows(int first, int last)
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

void KeyedRowList::moveRow(int from, int to)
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

void KeyedRowList::changeRows(int first, int last)
{
    for (int row = first; row <= last && row < built(); ++row) {
        QWidget* old = m_widgets[row];
        QWidget* focus = QApplication::focusWidget();
        if (old && focus && old->isAncestorOf(focus)) {
            m_stale.insert(m_model.rows().at(row).id);
            continue;
        }
        QWidget* widget = make(row);
        if (old) {
            m_layout->replaceWidget(old, widget);
            old->hide();
            old->deleteLater();
        } else {
            m_layout->insertWidget(row, widget);
        }
        m_widgets[row] = widget;
    }
}

void KeyedRowList::refreshStale()
{
    QWidget* focus = QApplication::focusWidget();
    for (int row = 0; row < built(); ++row) {
        const QString id = m_model.rows().at(row).id;
        if (!m_stale.contains(id) || (focus && m_widgets[row] && m_widgets[row]->isAncestorOf(focus)))
            continue;
        m_stale.remove(id);
        changeRows(row, row);
    }
}

void KeyedRowList::reset()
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

void replaceEmptyState(QPointer<QWidget>& current, QWidget* next, QVBoxLayout* layout)
{
    if (current) {
        current->hide();
        current->deleteLater();
    }
    current = next;
    if (next)
        layout->insertWidget(0, next, 1);
    layout->setStretch(layout->count() - 1, next ? 0 : 1); // the trailing stretch leaves the empty state its room
}

} // namespace orvane::settings
