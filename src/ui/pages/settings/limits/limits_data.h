#pragma once

#include "core/records/app_limit_rule.h"
#include "ui/pages/settings/apps/catalogue_data.h"
#include "ui/pages/settings/limits/limits_context.h"

#include <QHash>

namespace orvane::settings {

using namespace Qt::StringLiterals;

// Filter of the limit lists.
enum class LimitViewFilter { All, HasLimit, NoLimit, HasAlias, NoAlias, Categorized, Uncategorized };
inline constexpr LimitViewFilter kLimitViewFilters[]{LimitViewFilter::All,         LimitViewFilter::HasLimit,
                                                     LimitViewFilter::NoLimit,     LimitViewFilter::HasAlias,
                                                     LimitViewFilter::NoAlias,     LimitViewFilter::Categorized,
                                                     LimitViewFilter::Uncategorized};
QString labelOf(LimitViewFilter filter);

// "2h/day", "45m/day", "1h 30m/day" (the same in both languages).
QString formatLimit(qint64 minutes);

// The rule key of a usage type's limit.
inline QString categoryRuleKey(const QString& typeId) { return u"category:"_s + typeId; }

// The limits browser's state: the catalogue with the live rules by key, the view (0 by application or
// website, 1 by category), the filter, and the rule writes, which the lists show through the change bus.
class LimitsData final : public CatalogueData {
    Q_OBJECT
public:
    explicit LimitsData(const LimitsContext& context, QObject* parent = nullptr);

    int viewMode() const { return m_viewMode; }
    void setViewMode(int mode); // clears the search
    LimitViewFilter filter() const { return m_filter; }
    void setFilter(LimitViewFilter filter);
    const QHash<QString, AppLimitRule>& rulesByKey() const { return m_rules; }
    std::optional<AppLimitRule> ruleOf(const QString& key) const;

    // The usage types matching the trimmed search by label or id, by their usage, largest first.
    QList<UsageType> filteredCategories() const;
    qint64 getCategoryDuration(const QString& typeId) const; // apps and sites of the type
    int getAppCountForType(const QString& typeId) const;
    std::optional<AppLimitRule> getCategoryRule(const QString& typeId) const { return ruleOf(categoryRuleKey(typeId)); }
    // The usage types without a rule (a disabled rule counts as one), in their loaded order.
    QList<UsageType> addCategoryCandidates() const;

    // Through the store of the data the rule was shown with (shownData()).
    QCoro::Task<> saveRule(BoundStore store, AppLimitRule rule);
    QCoro::Task<> deleteRule(BoundStore store, QString appKey);
    QCoro::Task<> toggleAppRule(QString appKey, bool enabled);

protected:
    bool keepsItem(const AppManagementItem& item) const override;
    bool readsLimits() const override { return true; }
    void applyLimits(const QList<AppLimitRule>& limits) override;

private:
    AppLimitsSettings& m_limits;
    int m_viewMode = 0;
    LimitViewFilter m_filter = LimitViewFilter::All;
    QHash<QString, AppLimitRule> m_rules;
};

// What the rule editor holds when Save is pressed.
struct LimitRuleInput {
    QString appKey;
    std::optional<QString> categoryId;
    std::optional<AppLimitRule> existing; // the rule being edited
    QString limitText = u"60"_s;
    QString warningText = u"5"_s;
    bool enabled = true;
    bool autoClose = false;
    bool showDialog = true;
};

// The rule to store, or the reason it is refused. The texts are read as whole numbers (sign allowed, blanks
// ignored; 60 and 5 when they are not numbers). A limit must be 0 (blocked all day) to 1,440 minutes; with the
// alert on and a limit above 0, the early warning must be 0 to the limit, and with the alert off it is stored as
// read. An edited rule keeps its id, device, allowed hours and category; only the edited fields change.
struct LimitRuleResult {
    std::optional<AppLimitRule> rule;
    QString error; // in the active language
};
LimitRuleResult buildLimitRule(const LimitRuleInput& input, const QDateTime& now);

} // namespace orvane::settings
