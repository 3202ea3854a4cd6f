#include "ui/kit/model_row_list.h"

#include <QVBoxLayout>

namespace orvane {

ModelRowList::ModelRowList(QAbstractItemModel& model, ModelRowColumn::MakeRow makeRow, QWidget* parent)
    : QScrollArea(parent), m_column(new ModelRowColumn(model, std::move(makeRow), {}, this))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column->rowLayout()->addStretch(1);
    setWidget(m_column);
}

} // namespace orvane
