#pragma once

#include "ui/pages/settings/apps/app_management_context.h"
#include "ui/pages/settings/apps/catalogue_data.h"

namespace orvane::settings {

// The app management catalogue: the status filter, the item whose alias is being edited in place, and the
// writes (category, alias set and removed), each shown at once on its item and then confirmed by the catalogue the
// change bus brings. Store failures reach the caller, which shows them.
class AppManagementData final : public CatalogueData {
    Q_OBJECT
public:
    explicit AppManagementData(const AppManagementContext& context, QObject* parent = nullptr);

    AppStatusFilter filter() const { return m_filter; }
    void setFilter(AppStatusFilter filter);
    const std::optional<QString>& editingKey() const { return m_editingKey; }
    void setEditingKey(std::optional<QString> key);

    // The writes go through the store of the data the item was shown with (shownData(), or the one a dialog was
    // bound to): a write of data cleared meanwhile is refused.
    // Assigns the type to the item (and with updateHistory to its recorded events).
    QCoro::Task<> changeCategory(BoundStore store, AppManagementItem item, QString typeId, bool updateHistory);
    // Stores the alias of the item and ends the in-place editing.
    QCoro::Task<> saveSlug(BoundStore store, AppManagementItem item, QString alias);
    // Stores the alias on the way out of a closing screen: the write outlives this object.
    void saveSlugQuietly(const BoundStore& store, const AppManagementItem& item, const QString& alias);
    // Removes the alias of the item (past records keep any name written into them).
    QCoro::Task<> deleteSlug(BoundStore store, AppManagementItem item);
    // Writes the alias as the application name of every recorded event of the item's key.
    QCoro::Task<> syncHistory(BoundStore store, AppManagementItem item, QString alias);

protected:
    bool keepsItem(const AppManagementItem& item) const override { return keeps(m_filter, item); }

private:
    TrackingRulesState& m_rules;
    AppStatusFilter m_filter = AppStatusFilter::All;
    std::optional<QString> m_editingKey;
};

} // namespace orvane::settings
