#pragma once

#include "ui/pages/settings/apps/section_card.h"
#include "ui/pages/settings/limits/limits_context.h"

namespace orvane::settings {

// The limits card of the settings page: how many rules exist and how many are on, and "Manage Rules", which
// opens the limits browser as a dialog (window at least 600 wide) or pushes it as a page.
class LimitsSection final : public SectionCard {
    Q_OBJECT
public:
    LimitsSection(LimitsContext context, PagePusher pushPage, QWidget* parent = nullptr);
    void openLimits();

private:
    LimitsContext m_context;
    PagePusher m_pushPage;
};

QString limitsSummary(int rules, int enabled);

} // namespace orvane::settings
