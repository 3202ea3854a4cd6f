#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace orvane::settings {

// One row of a settings list: its id, and a fingerprint of everything it shows (texts, colours, the language
// and theme they were made in). A row whose fingerprint is unchanged is left alone by a reload.
struct KeyedRow {
    QString id;
    QString fingerprint;
    bool operator==(const KeyedRow&) const = default;
};

// The rows of a settings list. setRows() moves the model to the new list with the least structural change it
// finds by id: rows that went are removed, new ones inserted, moved ones moved, and only rows whose
// fingerprint changed report dataChanged. Ids repeated in one list are told apart by their occurrence.
class KeyedRowModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { FingerprintRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void setRows(QList<KeyedRow> rows);
    const QList<KeyedRow>& rows() const { return m_rows; }

private:
    QList<KeyedRow> m_rows;
};

// A virtualised column of row widgets that follows a KeyedRowModel: rows are built as they come near the
// visible part of the scroll area, and after that only the rows the model reports as inserted or changed are
// built again, so scroll position, focus and anything typed in other rows stay. A changed row that holds the
// keyboard focus is rebuilt only once the focus has left it.
class KeyedRowList final : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(int row, QWidget* parent)>;
    KeyedRowList(KeyedRowModel& model, QScrollArea* area, int spacing, QWidget* parent = nullptr);

    void setBuilder(Builder build) { m_build = std::move(build); }
    // Builds rows until the offset can be scrolled to.
    void ensureReachable(int offset);
    int built() const { return static_cast<int>(m_widgets.size()); }
    QWidget* rowWidget(const QString& id) const; // none while not built

private:
    void buildMore();
    QWidget* make(int row);
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void moveRow(int from, int to);
    void changeRows(int first, int last);
    void reset();
    void refreshStale();

    KeyedRowModel& m_model;
    QScrollArea* m_area;
    QVBoxLayout* m_layout;
    Builder m_build;
    QList<QPointer<QWidget>> m_widgets; // the built rows, which are always the first ones
    QSet<QString> m_stale;              // changed rows kept while they hold the focus
};

// Puts the empty state of a list (or nothing) at the top of the list's layout in place of the previous one; the
// layout ends with a stretch.
void replaceEmptyState(QPointer<QWidget>& current, QWidget* next, QVBoxLayout* layout);

} // namespace orvane::settings
