#include "ui/pages/settings/apps/keyed_rows.h"

#include <QVBoxLayout>
#include <QWidget>

namespace orvane::settings {

QVariant KeyedRowModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole)
        return keyAt(index.row());
    if (role == ShownRole)
        return rowAt(index.row()).shown;
    return {};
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
