#pragma once

#include "ui/pages/settings/apps/app_management_data.h"
#include "ui/pages/settings/apps/section_card.h"

namespace orvane::settings {

// The app management card of the settings page: how many applications and websites were ever recorded, how
// many have a name and how many a category; "Manage Apps" opens the catalogue and "Categories" the category
// editor, each as a dialog in a window at least 600 wide or as a pushed page.
class AppManagementSection final : public SectionCard {
    Q_OBJECT
public:
    AppManagementSection(AppManagementContext context, PagePusher pushPage, QWidget* parent = nullptr);
    void openCatalogue();
    void openCategories();

private:
    AppManagementContext m_context;
    PagePusher m_pushPage;
};

QString catalogueSummaryLine(const CatalogueSummary& summary);

} // namespace orvane::settings
