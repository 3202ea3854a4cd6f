#include "ui/kit/model_row_list.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QVBoxLayout>

namespace orvane {

ModelRowList::ModelRowList(QAbstractItemModel& model, RowFactory makeRow, QWidget* parent)
    : QScrollArea(parent), m_model(model), m_makeRow(std::move(makeRow)), m_host(new QWidget(this)),
      m_layout(new QVBoxLayout(m_host))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addStretch(1);
    setWidget(m_host);

    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { insertRows(first, last); });
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { removeRows(first, last); });
    connect(&model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int destination) {
                moveRow(start, destination > start ? destination - 1 : destination);
            });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { replaceRows(from.row(), to.row()); });
    connect(&model, &QAbstractItemModel::modelReset, this, &ModelRowList::rebuild);
    connect(&model, &QAbstractItemModel::layoutChanged, this, &ModelRowList::rebuild);
    rebuild();
}

void ModelRowList::insertRows(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        QWidget* widget = m_makeRow(row, nullptr, m_host);
        m_rows.insert(row, widget);
        m_layout->insertWidget(row, widget);
    }
}

void ModelRowList::removeRows(int first, int last)
{
    for (int row = last; row >= first; --row)
        retire(m_rows.takeAt(row));
}

void ModelRowList::retire(QWidget* row)
{
    // Later, not at once: a theme or style switch that redraws the rows walks a list of widgets that must stay valid.
    m_layout->removeWidget(row);
    row->hide();
    row->deleteLater();
}

void ModelRowList::replaceRows(int first, int last)
{
    QWidget* focused = QApplication::focusWidget();
    for (int row = first; row <= last && row < int(m_rows.size()); ++row) {
        QWidget* previous = m_rows[row];
        const bool hadFocus = focused && (focused == previous || previous->isAncestorOf(focused));
        const QString focusName = hadFocus ? focused->objectName() : QString();
        QWidget* replacement = m_makeRow(row, previous, m_host);
        m_layout->replaceWidget(previous, replacement);
        m_rows[row] = replacement;
        replacement->show();
        if (hadFocus) {
            QWidget* target = focusName.isEmpty() ? nullptr : replacement->findChild<QWidget*>(focusName);
            (target ? target : replacement)->setFocus(Qt::OtherFocusReason);
        }
        retire(previous);
    }
}

void ModelRowList::moveRow(int from, int to)
{
    QWidget* widget = m_rows.takeAt(from);
    m_rows.insert(to, widget);
    m_layout->removeWidget(widget);
    m_layout->insertWidget(to, widget);
}

void ModelRowList::rebuild()
{
    for (QWidget* row : std::exchange(m_rows, {}))
        retire(row);
    insertRows(0, m_model.rowCount() - 1);
}

} // namespace orvane
