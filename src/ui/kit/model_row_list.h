#pragma once

#include "ui/kit/model_row_column.h"

#include <QScrollArea>

namespace orvane {

// A ModelRowColumn in a scroll area of its own, its rows at the top: for a list that fills a page or a stack.
//
//     auto* list = new ModelRowList(m_model, [this](int row, QWidget* previous) { return cardFor(row); }, this);
//     list->rowLayout()->setSpacing(6);
class ModelRowList final : public QScrollArea {
    Q_OBJECT
public:
    ModelRowList(QAbstractItemModel& model, ModelRowColumn::MakeRow makeRow, QWidget* parent = nullptr);

    ModelRowColumn* column() const { return m_column; }
    QVBoxLayout* rowLayout() const { return m_column->rowLayout(); }
    QWidget* rowWidget(int row) const { return m_column->rowWidget(row); }
    int shownRows() const { return m_column->shownRows(); }

private:
    ModelRowColumn* m_column;
};

} // namespace orvane
