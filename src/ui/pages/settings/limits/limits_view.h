#pragma once

#include "ui/pages/settings/apps/screen_widgets.h"
#include "ui/pages/settings/limits/limits_data.h"

#include <QCoroTask>

class QComboBox;
class QLineEdit;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace orvane {

class SegmentedButton;

namespace settings {

// The limits browser: every application or website with its usage and its daily limit (By App), or every
// usage category with its category rule (By Category). Shown as an 850 × 650 dialog with drop-downs and table
// rows in a wide window, or as a page with chips, menus and cards in a narrow one; both load, filter and write
// alike through LimitsData. A load that fails shows its error with Retry.
class LimitsView final : public ScreenFrame {
    Q_OBJECT
public:
    LimitsView(AppContext& context, Presentation presentation, QWidget* parent = nullptr);

    LimitsData& data() { return m_data; }
    QLineEdit* searchBox() const { return m_search; }
    QWidget* listContent() const; // the rows or cards (or the empty state) now shown
    QWidget* controls() const { return m_controls; }
    QToolButton* addCategoryButton() const { return m_add; } // the header button or the floating one
    // Opens the rule editor of an item or a usage type, as the edit buttons do.
    void editItem(const AppManagementItem& item);
    void editCategory(const UsageType& type);
    QCoro::Task<> addCategoryRule(); // the candidates' dialog, then the editor

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void renderControls();
    void renderList();
    QWidget* appRow(const AppManagementItem& item);
    QWidget* categoryRow(const UsageType& type);
    QWidget* limitText(const std::optional<AppLimitRule>& rule, QWidget* parent);
    QWidget* ruleSwitch(const QString& key, const std::optional<AppLimitRule>& rule, QWidget* parent);
    void openEditor(QString key, QString label, QString subtitle, std::optional<QString> categoryId);
    QCoro::Task<> toggle(QString key, bool enabled);
    QCoro::Task<> confirmDelete(QString key);
    void popupMenu(QToolButton* chip, const QStringList& labels, int current, std::function<void(int)> choose);
    void placeFab();

    LimitsData m_data;
    bool m_wide;
    QWidget* m_controls;
    QLineEdit* m_search;
    QStackedWidget* m_area;
    QScrollArea* m_scroll;
    LazyList* m_list = nullptr;
    QWidget* m_listHolder;
    QToolButton* m_add = nullptr;
    SegmentedButton* m_viewSelector = nullptr;
    int m_savedScroll = 0;
    QString m_controlsSignature;
};

} // namespace settings
} // namespace orvane
