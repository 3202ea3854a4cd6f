#include "ui/pages/goals/goal_templates.h"

#include "ui/pages/goals/goal_logic.h"
#include "ui/pages/goals/goal_texts.h"
#include "ui/style/theme_roles.h"

using namespace Qt::StringLiterals;

namespace orvane::goals {
namespace {

struct TemplateTitle {
    const char16_t* key;
    Bi title;
};

constexpr TemplateTitle kTitles[] = {
    {u"goalTemplateFocusWork", {u"Focus work 4 hours daily", u"每天专注工作4小时"}},
    {u"goalTemplateLimitSocial", {u"Limit social media to 1 hour daily", u"每天社交媒体不超过1小时"}},
    {u"goalTemplateReading", {u"Read 30 minutes daily", u"每天阅读30分钟"}},
    {u"goalTemplateExercise", {u"Exercise 3 hours weekly", u"每周运动3小时"}},
    {u"goalTemplateLimitScreen", {u"Limit screen time to 8 hours daily", u"每天屏幕时间不超过8小时"}},
    {u"goalTemplateLearnSkill", {u"Learn new skill 1 hour daily", u"每天学习新技能1小时"}},
};

bool isSocial(const UsageType& type)
{
    return type.id.contains(u"social"_s, Qt::CaseInsensitive) || type.label.contains(u"social"_s, Qt::CaseInsensitive)
        || type.label.contains(u"社交"_s);
}

} // namespace

const QList<GoalTemplate>& goalTemplates()
{
    static const QList<GoalTemplate> templates{
        {u"goalTemplateFocusWork"_s, u"increase"_s, u"total"_s, 240, u"daily"_s, themeColor(ColorRole::Accent)},
        {u"goalTemplateLimitSocial"_s, u"decrease"_s, u"total"_s, 60, u"daily"_s, hueColor(Hue::Orange)},
        {u"goalTemplateReading"_s, u"increase"_s, u"manual"_s, 30, u"daily"_s, hueColor(Hue::Teal)},
        {u"goalTemplateExercise"_s, u"increase"_s, u"manual"_s, 180, u"weekly"_s, hueColor(Hue::Green)},
        {u"goalTemplateLimitScreen"_s, u"decrease"_s, u"total"_s, 480, u"daily"_s, hueColor(Hue::Red)},
        {u"goalTemplateLearnSkill"_s, u"increase"_s, u"manual"_s, 60, u"daily"_s, hueColor(Hue::Purple)},
    };
    return templates;
}

QString templateTitle(const QString& key)
{
    for (const TemplateTitle& entry : kTitles) {
        if (key == QStringView(entry.key))
            return t(entry.title);
    }
    return key;
}

QString templateSummary(const GoalTemplate& goalTemplate)
{
    const QString direction = goalTemplate.targetType == u"increase"_s ? u"≥ "_s + t(text::kAtLeast)
                                                                       : u"≤ "_s + t(text::kNoMoreThan);
    const QString period = goalTemplate.period == u"daily"_s ? t(text::kDaily) : t(text::kWeekly);
    return direction + u" · "_s + formatMinutes(goalTemplate.targetMinutes) + u" · "_s + period;
}

Goal goalFromTemplate(const GoalTemplate& goalTemplate, const QList<UsageType>& categories, const QDateTime& now)
{
    Goal goal;
    goal.title = templateTitle(goalTemplate.key);
    goal.targetType = goalTemplate.targetType;
    goal.metricType = goalTemplate.metricType;
    goal.targetMinutes = goalTemplate.targetMinutes;
    goal.period = goalTemplate.period;
    goal.isActive = true;
    goal.createdAt = now;
    goal.updatedAt = now;
    if (goalTemplate.key == u"goalTemplateLimitSocial"_s) {
        for (const UsageType& type : categories) {
            if (isSocial(type)) {
                goal.metricType = u"category"_s;
                goal.metricKey = type.id;
                break;
            }
        }
    }
    return goal;
}

} // namespace orvane::goals
