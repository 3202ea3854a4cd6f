#pragma once

#include "ui/pages/settings/apps/catalogue_screen.h"
#include "ui/pages/settings/limits/limit_rule_editor.h"
#include "ui/pages/settings/limits/limits_data.h"

#include <QCoroTask>

class QToolButton;

namespace orvane {

class SegmentedButton;

namespace settings {

// The limits browser: every application or website with its usage and its daily limit (By App), or every
// usage category with its category rule (By Category). Shown as an 850 × 650 dialog with drop-downs and table
// rows in a wide window, or as a page with chips, menus and cards in a narrow one; both load, filter and write
// alike through LimitsData.
class LimitsView final : public CatalogueScreen {
    Q_OBJECT
public:
    LimitsView(const LimitsContext& context, Presentation presentation, QWidget* parent = nullptr);

    LimitsData& data() { return m_data; }
    QToolButton* addCategoryButton() const { return m_add; } // the header button or the floating one
    // Opens the rule editor of an item or a usage type, as the edit buttons do.
    void editItem(const AppManagementItem& item);
    void editCategory(const UsageType& type);
    QCoro::Task<> addCategoryRule(); // the candidates' dialog, then the editor

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool showsItems() const override { return m_data.viewMode() == 0; }
    QString searchHint() const override;
    QString controlsKey() const override { return QString::number(m_data.viewMode()); }
    QStringList filterLabels() const override;
    int filterIndex() const override { return static_cast<int>(m_data.filter()); }
    void chooseFilter(int index) override { m_data.setFilter(kLimitViewFilters[index]); }
    bool highlightsFilterBox() const override { return true; }
    void addWideExtras() override;
    void addNarrowLeadingChips(QWidget* chips) override;
    void renderList() override;
    void afterRender() override;

private:
    // What differs between the row of an item and that of a usage type.
    struct RowParts {
        QString key; // the rule's
        std::function<QWidget*(QWidget*)> badge;
        QString title;
        QString line; // under the title
        qint64 seconds;
        std::optional<QString> type; // the item's category tag, none for a usage type
        bool deletable;              // a delete button while there is a rule
        std::function<void()> edit;
    };
    QWidget* ruleRow(const RowParts& parts);
    QWidget* appRow(const AppManagementItem& item);
    QWidget* categoryRow(const UsageType& type);
    QWidget* limitText(const std::optional<AppLimitRule>& rule, QWidget* parent);
    QWidget* ruleSwitch(const QString& key, const QString& title, const std::optional<AppLimitRule>& rule,
                        QWidget* parent);
    void openEditor(QString key, QString label, QString subtitle, std::optional<LimitRuleEditor::Category> category);
    QCoro::Task<> toggle(QString key, bool enabled);
    QCoro::Task<> confirmDelete(QString key);
    void placeFab();
    QVariant ruleShown(const QString& key) const; // the enabled switch and the limit of the key's rule
    int tagWidth() const; // of the category tags

    LimitsData m_data;
    QToolButton* m_add = nullptr;
    QToolButton* m_fab = nullptr;
    SegmentedButton* m_viewSelector = nullptr;
    QList<AppManagementItem> m_items; // the shown rows of the By App view
    QList<UsageType> m_types;         // those of the By Category view
};

} // namespace settings
} // namespace orvane
