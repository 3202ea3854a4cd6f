#pragma once

#include "ui/kit/keyed_rows_model.h"

#include <QPointer>

class QVBoxLayout;
class QWidget;

namespace orvane::settings {

// One row of a settings list: its id, and a fingerprint of everything it shows (texts, colours, the language
// and theme they were made in). A row whose fingerprint is unchanged is left alone by a reload.
struct KeyedRow {
    QString id;
    QString fingerprint;
    bool operator==(const KeyedRow&) const = default;
};

// The rows of a settings list, shown by a LazyRowList. The display role gives the row's key (its id, told apart
// by occurrence where it repeats).
class KeyedRowModel final : public KeyedRowsModel<KeyedRow> {
public:
    enum Role { FingerprintRole = Qt::UserRole + 1 };
    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    QString idOf(const KeyedRow& row) const override { return row.id; }
};

// Puts the empty state of a list (or nothing) at the top of the list's layout in place of the previous one; the
// layout ends with a stretch.
void replaceEmptyState(QPointer<QWidget>& current, QWidget* next, QVBoxLayout* layout);

} // namespace orvane::settings
