#pragma once

#include "core/records/tasks.h"
#include "ui/state/async_provider.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

class CategoryList;
class CategoryTaskCount;

// Which category each kanban column shows (index = column, at most four).
struct ColumnCategoryState {
    static constexpr int kMaxColumns = 4;

    QStringList columns;

    QString toString() const;
    bool operator==(const ColumnCategoryState&) const = default;
};

namespace kanbanColumns {

// The categories with the most open tasks first (ties keep the list order), at most four.
QStringList initial(const QList<Tasks>& categories, const QHash<QString, int>& counts);
// Columns whose category is no longer live take the next live category that no column shows, by open tasks;
// when none is left the column goes. Columns of live categories keep their place.
QStringList refill(const QStringList& columns, const QList<Tasks>& categories, const QHash<QString, int>& counts);
// Column index shows id; another column that showed id takes the index's previous category. An index out of
// range changes nothing.
QStringList assign(const QStringList& columns, int index, const QString& id);

} // namespace kanbanColumns

// The kanban column assignment. It is kept in a slot that outlives the board (the process-wide one unless a
// test brings its own), so leaving the page, switching views or reloading keeps it. It is computed when the slot
// has no column, and refilled when the category list loads without a category that a column shows.
class ColumnCategory final : public AsyncProvider<ColumnCategoryState> {
    Q_OBJECT
public:
    ColumnCategory(CategoryList& categories, CategoryTaskCount& counts, ColumnCategoryState& slot = processSlot(),
                   QObject* parent = nullptr);

    static ColumnCategoryState& processSlot();

    void updateColumnCategory(int index, const QString& id);
    // Whether a task may be dropped on a column of this category: only a live category accepts tasks.
    bool acceptsDrop(const QString& categoryId) const;

protected:
    QCoro::Task<ColumnCategoryState> build() override;

private:
    void onCategoriesChanged();

    CategoryList& m_categories;
    CategoryTaskCount& m_counts;
    ColumnCategoryState& m_slot;
};

} // namespace orvane
