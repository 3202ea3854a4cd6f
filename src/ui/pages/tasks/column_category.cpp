#include "ui/pages/tasks/column_category.h"

#include "ui/pages/tasks/category_list.h"

#include <algorithm>
#include <stdexcept>

namespace orvane {

QString ColumnCategoryState::toString() const
{
    return QStringLiteral("ColumnCategoryState(columns: [") + columns.join(QStringLiteral(", ")) + QStringLiteral("])");
}

namespace kanbanColumns {
namespace {

QStringList byOpenTasks(const QList<Tasks>& categories, const QHash<QString, int>& counts)
{
    QList<Tasks> sorted = categories;
    std::stable_sort(sorted.begin(), sorted.end(), [&counts](const Tasks& a, const Tasks& b) {
        return counts.value(a.id.value_or(QString()), 0) > counts.value(b.id.value_or(QString()), 0);
    });
    QStringList ids;
    for (const Tasks& category : sorted) {
        if (category.id)
            ids.append(*category.id);
    }
    return ids;
}

} // namespace

QStringList initial(const QList<Tasks>& categories, const QHash<QString, int>& counts)
{
    return byOpenTasks(categories, counts).mid(0, ColumnCategoryState::kMaxColumns);
}

QStringList refill(const QStringList& columns, const QList<Tasks>& categories, const QHash<QString, int>& counts)
{
    const QStringList ranked = byOpenTasks(categories, counts);
    QStringList result;
    for (const QString& id : columns) {
        if (ranked.contains(id)) {
            result.append(id);
            continue;
        }
        const auto spare = std::ranges::find_if(ranked, [&](const QString& candidate) {
            return !columns.contains(candidate) && !result.contains(candidate);
        });
        if (spare != ranked.end())
            result.append(*spare);
    }
    return result;
}

QStringList assign(const QStringList& columns, int index, const QString& id)
{
    if (index < 0 || index >= columns.size())
        return columns;
    QStringList result = columns;
    const qsizetype other = result.indexOf(id);
    if (other >= 0 && other != index)
        result[other] = result[index];
    result[index] = id;
    return result;
}

} // namespace kanbanColumns

ColumnCategory::ColumnCategory(CategoryList& categories, CategoryTaskCount& counts, ColumnCategoryState& slot,
                               QObject* parent)
    : AsyncProvider(parent), m_categories(categories), m_counts(counts), m_slot(slot)
{
    connect(&m_categories, &ProviderBase::changed, this, &ColumnCategory::onCategoriesChanged);
}

ColumnCategoryState& ColumnCategory::processSlot()
{
    static ColumnCategoryState slot;
    return slot;
}

void ColumnCategory::onCategoriesChanged()
{
    if (!m_categories.state().hasValue() || m_categories.state().isLoading() || !state().hasValue())
        return;
    if (m_slot.columns.isEmpty()) {
        if (!m_categories.state().value()->isEmpty())
            invalidate(); // the first categories: the columns are chosen now
        return;
    }
    const QStringList refilled =
        kanbanColumns::refill(m_slot.columns, *m_categories.state().value(), m_counts.state().value().value_or(QHash<QString, int>{}));
    if (refilled != m_slot.columns)
        invalidate();
}

QCoro::Task<ColumnCategoryState> ColumnCategory::build()
{
    if (m_categories.state().hasError())
        throw std::runtime_error(m_categories.state().error().toStdString());
    const QList<Tasks> categories = m_categories.state().value().value_or(QList<Tasks>{});
    const QHash<QString, int> counts = m_counts.state().value().value_or(QHash<QString, int>{});
    if (!m_slot.columns.isEmpty())
        m_slot.columns = kanbanColumns::refill(m_slot.columns, categories, counts);
    if (m_slot.columns.isEmpty())
        m_slot.columns = kanbanColumns::initial(categories, counts);
    co_return ColumnCategoryState{m_slot}; // a copy: QCoro moves from an lvalue given to co_return
}

void ColumnCategory::updateColumnCategory(int index, const QString& id)
{
    if (!state().hasValue())
        return;
    m_slot.columns = kanbanColumns::assign(m_slot.columns, index, id);
    setValue(m_slot);
}

bool ColumnCategory::acceptsDrop(const QString& categoryId) const
{
    if (!m_categories.state().hasValue())
        return false;
    return std::ranges::any_of(*m_categories.state().value(),
                               [&categoryId](const Tasks& category) { return category.id == categoryId; });
}

} // namespace orvane
