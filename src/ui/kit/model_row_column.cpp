#include "ui/kit/model_row_column.h"

#include <QAbstractItemModel>
#include <QVBoxLayout>

namespace orvane {

ModelRowColumn::ModelRowColumn(QAbstractItemModel* model, MakeRow makeRow, UpdateRow updateRow, QWidget* parent)
    : QWidget(parent), m_model(model), m_make(std::move(makeRow)), m_update(std::move(updateRow)),
      m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) { if (!parent.isValid()) insert(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int first, int last) { if (!parent.isValid()) remove(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { update(from.row(), to.row()); });
    connect(model, &QAbstractItemModel::modelReset, this, &ModelRowColumn::rebuild);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ModelRowColumn::rebuild);
    connect(model, &QAbstractItemModel::rowsMoved, this, &ModelRowColumn::rebuild);
    rebuild();
}

void ModelRowColumn::insert(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        QWidget* widget = m_make(m_model->index(row, 0));
        m_rows.insert(row, widget);
        m_layout->insertWidget(row, widget);
        widget->show(); // at once, not queued: a row shown late would shrink the list and lose its scroll position
    }
}

void ModelRowColumn::remove(int first, int last)
{
    for (int row = last; row >= first; --row) {
        if (QWidget* widget = m_rows.takeAt(row)) {
            widget->hide();
            widget->deleteLater(); // a row may be removed from inside one of its own signals
        }
    }
}

void ModelRowColumn::update(int first, int last)
{
    for (int row = first; row <= last && row < m_rows.size(); ++row) {
        if (m_update) {
            if (QWidget* widget = m_rows.at(row))
                m_update(widget, m_model->index(row, 0));
            continue;
        }
        remove(row, row);
        insert(row, row);
    }
}

void ModelRowColumn::rebuild()
{
    remove(0, int(m_rows.size()) - 1);
    insert(0, m_model->rowCount() - 1);
}

} // namespace orvane
