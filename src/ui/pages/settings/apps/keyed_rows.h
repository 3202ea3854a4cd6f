#pragma once

#include "ui/kit/keyed_rows_model.h"

#include <QPointer>

class QVBoxLayout;
class QWidget;

namespace orvane::settings {

// One row of a settings list: its id, and the values of everything it shows (texts, numbers, colours, the
// language and theme they were made in). A reload leaves alone a row whose values all compare equal.
struct KeyedRow {
    QString id;
    QVariantList shown;
    bool operator==(const KeyedRow&) const = default;
};

// The rows of a settings list, shown by a VirtualRowList. The display role gives the row's key (its id, told apart
// by occurrence where it repeats).
class KeyedRowModel final : public KeyedRowsModel<KeyedRow> {
public:
    enum Role { ShownRole = Qt::UserRole + 1 };
    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    QString idOf(const KeyedRow& row) const override { return row.id; }
};

// Puts the empty state of a list (or nothing) at the top of the list's layout in place of the previous one; the
// layout ends with a stretch.
void replaceEmptyState(QPointer<QWidget>& current, QWidget* next, QVBoxLayout* layout);

} // namespace orvane::settings
