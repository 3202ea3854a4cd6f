#include "ui/kit/model_row_column.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QVBoxLayout>

namespace orvane {

ModelRowColumn::ModelRowColumn(QAbstractItemModel& model, MakeRow makeRow, UpdateRow updateRow, QWidget* parent)
    : QWidget(parent), m_model(model), m_make(std::move(makeRow)), m_update(std::move(updateRow)),
      m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid())
            insertRows(first, last);
    });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid())
            removeRows(first, last);
    });
    connect(&model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int destination) {
                moveRow(start, destination > start ? destination - 1 : destination);
            });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { changeRows(from.row(), to.row()); });
    connect(&model, &QAbstractItemModel::modelReset, this, &ModelRowColumn::rebuild);
    connect(&model, &QAbstractItemModel::layoutChanged, this, &ModelRowColumn::rebuild);
    rebuild();
}

void ModelRowColumn::insertRows(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        QWidget* widget = m_make(row, nullptr);
        m_rows.insert(row, widget);
        m_layout->insertWidget(row, widget);
        widget->show(); // at once, not queued: a row shown late would shrink the list and lose its scroll position
    }
}

void ModelRowColumn::removeRows(int first, int last)
{
    for (int row = last; row >= first; --row) {
        if (QWidget* widget = m_rows.takeAt(row))
            retire(widget);
    }
}

void ModelRowColumn::retire(QWidget* row)
{
    // Later, not at once: a row may be removed from inside one of its own signals, and a theme switch that redraws
    // the rows walks a list of widgets that must stay valid.
    m_layout->removeWidget(row);
    row->hide();
    row->deleteLater();
}

void ModelRowColumn::changeRows(int first, int last)
{
    for (int row = first; row <= last && row < int(m_rows.size()); ++row) {
        if (!m_update)
            replaceRow(row);
        else if (QWidget* widget = m_rows.at(row))
            m_update(widget, row);
    }
}

void ModelRowColumn::replaceRow(int row)
{
    QWidget* previous = m_rows.at(row);
    if (!previous) {
        m_rows.removeAt(row);
        insertRows(row, row);
        return;
    }
    QWidget* focused = QApplication::focusWidget();
    const bool hadFocus = focused && (focused == previous || previous->isAncestorOf(focused));
    const QString focusName = hadFocus ? focused->objectName() : QString();
    QWidget* replacement = m_make(row, previous);
    delete m_layout->replaceWidget(previous, replacement); // the replaced item is ours
    m_rows[row] = replacement;
    replacement->show();
    if (hadFocus) {
        QWidget* target = focusName.isEmpty() ? nullptr : replacement->findChild<QWidget*>(focusName);
        (target ? target : replacement)->setFocus(Qt::OtherFocusReason);
    }
    retire(previous);
}

void ModelRowColumn::moveRow(int from, int to)
{
    QPointer<QWidget> widget = m_rows.takeAt(from);
    m_rows.insert(to, widget);
    if (widget) {
        m_layout->removeWidget(widget);
        m_layout->insertWidget(to, widget);
    }
}

void ModelRowColumn::rebuild()
{
    removeRows(0, int(m_rows.size()) - 1);
    insertRows(0, m_model.rowCount() - 1);
}

} // namespace orvane
