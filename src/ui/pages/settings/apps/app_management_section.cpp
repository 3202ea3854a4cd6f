#include "ui/pages/settings/apps/app_management_section.h"

#include "store/database_worker.h"
#include "ui/pages/settings/apps/app_management_view.h"
#include "ui/pages/settings/categories/category_screen.h"
#include "ui/text/bi.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace orvane::settings {
namespace {

constexpr Bi kCategories{u"Categories", u"分类"};
constexpr Bi kManageApps{u"Manage Apps", u"管理应用"};

} // namespace

QString catalogueSummaryLine(const CatalogueSummary& summary)
{
    // The same in both languages.
    return QString::number(summary.apps) + u" apps, "_s + QString::number(summary.sites) + u" sites | "_s +
        QString::number(summary.named) + u" named, "_s + QString::number(summary.categorized) + u" categorized"_s;
}

AppManagementSection::AppManagementSection(AppManagementContext context, PagePusher pushPage, QWidget* parent)
    : SectionCard(IconName::Apps, {u"App Management", u"应用管理"}, {{kCategories, false}, {kManageApps, true}},
                  {{kManageApps, true}, {kCategories, false}},
                  [&store = context.store]() -> QCoro::Task<QString> {
                      co_return catalogueSummaryLine(co_await store.run(CatalogueSummaryQuestion{}));
                  },
                  parent),
      m_context(context), m_pushPage(std::move(pushPage))
{
    refreshOn(m_context.bus, {u"slug_aliases"_s, u"app_usage_types"_s, u"usage_types"_s});
    connect(button(t(kManageApps)), &QPushButton::clicked, this, &AppManagementSection::openCatalogue);
    connect(button(t(kCategories)), &QPushButton::clicked, this, &AppManagementSection::openCategories);
}

void AppManagementSection::openCatalogue()
{
    openScreen(this, [context = m_context](Presentation p) -> ScreenFrame* { return new AppManagementView(context, p); },
               m_pushPage,
               QSize(850, 650));
}

void AppManagementSection::openCategories()
{
    TrackingRulesState& rules = m_context.rules;
    openScreen(this,
               [&rules](Presentation p) -> ScreenFrame* {
                   return new CategoryScreen(rules, CategoryScreen::Kind::Editor, p);
               },
               m_pushPage, QSize(600, 600));
}

} // namespace orvane::settings
