#pragma once

#include "ui/pages/settings/ai_context.h"
#include "ui/pages/settings/apps/section_card.h"

namespace orvane::settings {

// The intelligence card of the settings page: how many usage categories exist, and "Manage Categories", which
// opens the category manager (whose descriptions the AI categorisation sends with each category) as a dialog in
// a window at least 600 wide, or as a pushed page.
class AiSection final : public SectionCard {
    Q_OBJECT
public:
    AiSection(AiContext context, PagePusher pushPage, QWidget* parent = nullptr);
    void openManager();

private:
    AiContext m_context;
    PagePusher m_pushPage;
};

QString categoryCountSummary(qsizetype count); // "7 categories", "7 个分类"

} // namespace orvane::settings
