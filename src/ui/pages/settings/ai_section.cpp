#include "ui/pages/settings/ai_section.h"

#include "store/database_worker.h"
#include "store/queries/usage_types_query.h"
#include "ui/pages/settings/categories/category_screen.h"
#include "ui/text/bi.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace orvane::settings {

namespace {
constexpr Bi kCategoryManagement{u"Category Management", u"分类管理"};
constexpr Bi kManageCategories{u"Manage Categories", u"管理分类"};
} // namespace

QString categoryCountSummary(qsizetype count)
{
    return QString::number(count) + (isZh() ? u" 个分类"_s : u" categories"_s);
}

AiSection::AiSection(AiContext context, PagePusher pushPage, QWidget* parent)
    : SectionCard(IconName::AutoAwesome, kCategoryManagement, {{kManageCategories, true}},
                  {{kManageCategories, true}},
                  [&store = context.store]() -> QCoro::Task<QString> {
                      const QList<UsageType> types = (co_await store.run(UsageTypesQuestion{})).types;
                      co_return categoryCountSummary(types.size());
                  },
                  parent),
      m_context(context), m_pushPage(std::move(pushPage))
{
    refreshOn(m_context.bus, {u"usage_types"_s});
    connect(button(t(kManageCategories)), &QPushButton::clicked, this, &AiSection::openManager);
}

void AiSection::openManager()
{
    TrackingRulesState& rules = m_context.rules;
    openScreen(this,
               [&rules](Presentation p) -> ScreenFrame* {
                   return new CategoryScreen(rules, CategoryScreen::Kind::Manager, p);
               },
               m_pushPage, QSize(600, 600));
}

} // namespace orvane::settings
