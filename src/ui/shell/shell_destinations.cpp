#include "ui/shell/shell_destinations.h"

#include "cloud/analytics/analytics_service.h"
#include "ui/context/app_context.h"
#include "ui/notices/remote_update_source.h"
#include "ui/pages/goals/goals_for_home.h"
#include "ui/pages/goals/goals_page.h"
#include "ui/pages/home/home_page.h"
#include "ui/pages/insights/insights_page.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/pages/tasks/adaptive_task_page.h"
#include "ui/pages/tasks/task_page_state.h"

namespace orvane {

const std::array<ShellDestination, 5>& shellDestinations()
{
    static const std::array<ShellDestination, 5> destinations{{
        {ShellPage::Home, IconName::HomeOutlined, IconName::Home, {u"Home", u"首页"}, "home"},
        {ShellPage::Tasks, IconName::CheckCircleOutlined, IconName::CheckCircle, {u"Tasks", u"任务"}, "tasks"},
        {ShellPage::Insights, IconName::InsightsOutlined, IconName::Insights, {u"Insights", u"洞察"}, "insights"},
        {ShellPage::Goals, IconName::FlagOutlined, IconName::Flag, {u"Goals", u"目标"}, "goals"},
        {ShellPage::Settings, IconName::SettingsOutlined, IconName::Settings, {u"Settings", u"设置"}, "settings"},
    }};
    return destinations;
}

QList<NavigationDestinationData> navigationDestinations()
{
    QList<NavigationDestinationData> result;
    for (const ShellDestination& d : shellDestinations())
        result.append({d.icon, d.selectedIcon, t(d.label)});
    return result;
}

std::function<QWidget*()> destinationPageFactory(ShellPage page, AppContext& context)
{
    switch (page) {
    case ShellPage::Tasks:
        return [&context] {
            auto* page = new AdaptiveTaskPage(context.store(), context.clock(), context.changeBus(),
                                              &context.recentValues());
            page->state().taskList().setOnTaskCreated([&context](const QString& taskId) {
                if (AnalyticsService* analytics = context.analytics())
                    analytics->trackTaskCreated(taskId);
            });
            return page;
        };
    case ShellPage::Goals:
        return [&context] {
            return new GoalsPage(GoalsContext::from(context));
        };
    case ShellPage::Home:
        return [&context] {
            HomeContext home = HomeContext::from(context);
            if (!home.goals) // the goal strip reads the goals page's providers
                home.goals = homeGoalsFactory(context);
            return new HomePage(home);
        };
    case ShellPage::Insights:
        return [&context] {
            return new InsightsPage(InsightsContext::from(context));
        };
    case ShellPage::Settings:
        return [&context] {
            return new settings::SettingsPage(settings::SettingsContext::from(context, std::make_shared<RemoteUpdateSource>(context)));
        };
    }
    return {};
}

} // namespace orvane
