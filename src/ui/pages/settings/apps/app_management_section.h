#pragma once

#include "ui/pages/settings/apps/app_management_data.h"
#include "ui/pages/settings/apps/section_card.h"

namespace orvane {

class AppContext;

namespace settings {

// The app management card of the settings page: how many applications and websites were ever recorded, how
// many have a name and how many a category; "Manage Apps" opens the catalogue and "Categories" the category
// editor, each as a dialog in a window at least 600 wide or as a pushed page.
class AppManagementSection final : public SectionCard {
    Q_OBJECT
public:
    AppManagementSection(AppContext& context, PagePusher pushPage, QWidget* parent = nullptr);
    void openCatalogue();
    void openCategories();

private:
    AppContext& m_context;
    PagePusher m_pushPage;
};

QString catalogueSummaryLine(const CatalogueSummary& summary);

} // namespace settings
} // namespace orvane
