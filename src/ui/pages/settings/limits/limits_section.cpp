#include "ui/pages/settings/limits/limits_section.h"

#include "store/database_worker.h"
#include "store/queries/app_limits_query.h"
#include "ui/pages/settings/limits/limits_view.h"
#include "ui/text/bi.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace orvane::settings {
namespace {

constexpr Bi kManageRules{u"Manage Rules", u"管理规则"};

} // namespace

QString limitsSummary(int rules, int enabled)
{
    return isZh() ? QString::number(rules) + u" 条规则，"_s + QString::number(enabled) + u" 条启用"_s
                  : QString::number(rules) + u" rules, "_s + QString::number(enabled) + u" active"_s;
}

LimitsSection::LimitsSection(LimitsContext context, PagePusher pushPage, QWidget* parent)
    : SectionCard(IconName::Timer, {u"Limits", u"使用限制"}, {{kManageRules, true}}, {{kManageRules, true}},
                  [&store = context.store]() -> QCoro::Task<QString> {
                      const QList<AppLimitRule> rules = (co_await store.run(AppLimitsQuestion{})).rules;
                      const auto enabled = std::count_if(rules.cbegin(), rules.cend(),
                                                         [](const AppLimitRule& r) { return r.isEnabled; });
                      co_return limitsSummary(static_cast<int>(rules.size()), static_cast<int>(enabled));
                  },
                  parent),
      m_context(context), m_pushPage(std::move(pushPage))
{
    setObjectName(u"sectionCard"_s);
    refreshOn(m_context.bus, {u"app_limits"_s});
    connect(button(t(kManageRules)), &QPushButton::clicked, this, &LimitsSection::openLimits);
}

void LimitsSection::openLimits()
{
    openScreen(this, [context = m_context](Presentation p) -> ScreenFrame* { return new LimitsView(context, p); },
               m_pushPage, QSize(850, 650));
}

} // namespace orvane::settings
