#pragma once

#include "ui/pages/settings/apps/app_management_data.h"
#include "ui/pages/settings/apps/catalogue_screen.h"

#include <QCoroTask>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>

class QLineEdit;
class QStackedWidget;

namespace orvane::settings {

// The catalogue of applications and websites: each with its usage, its alias and its category. The 850 × 650
// dialog edits aliases in place (Enter stores the trimmed text, a tap elsewhere stores it when it changed, an
// empty field keeps the alias, the cross removes it); the page edits them in a small dialog. The category menu
// of a row asks whether the history is retyped too, and closes its question only when the write succeeded.
class AppManagementView final : public CatalogueScreen {
    Q_OBJECT
public:
    AppManagementView(const AppManagementContext& context, Presentation presentation, QWidget* parent = nullptr);

    AppManagementData& data() { return m_data; }
    QLineEdit* aliasEditor() const { return m_editor; } // the in-place field while one is open
    void startEditing(const AppManagementItem& item);
    QCoro::Task<> changeCategory(AppManagementItem item, QString typeId); // asks, writes, tells
    QCoro::Task<> editAliasInDialog(AppManagementItem item);              // the page's alias dialog
    QCoro::Task<> removeAlias(AppManagementItem item);

protected:
    QStringList filterLabels() const override;
    int filterIndex() const override { return static_cast<int>(m_data.filter()); }
    void chooseFilter(int index) override { m_data.setFilter(kAppStatusFilters[index]); }
    bool highlightsFilterBox() const override { return false; }
    void renderList() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Made in the list's own widget: moved there after being styled elsewhere, each would be styled again.
    QWidget* row(const AppManagementItem& item, QWidget* parent);
    QWidget* card(const AppManagementItem& item, QWidget* parent);
    QWidget* aliasCell(const AppManagementItem& item, QWidget* parent);
    QToolButton* categoryMenu(const AppManagementItem& item, bool small, QWidget* parent);
    // Enter, or a tap outside the field; a tap that closes the screen stores without message or reload.
    void finishEditing(bool submitted, bool closing = false);
    void stopEditing();
    // The write and its message ("Alias updated" with "Sync History", "Alias deleted"); failures reach the caller.
    static QCoro::Task<> saveAndTell(QPointer<AppManagementView> view, BoundStore store, AppManagementItem item,
                                     QString alias);
    static QCoro::Task<> deleteAndTell(QPointer<AppManagementView> view, BoundStore store, AppManagementItem item);
    // Writes the alias into the item's recorded events (the "Sync History" action of the alias message).
    static QCoro::Task<> syncAliasHistory(QPointer<AppManagementData> data, QPointer<QWidget> view, BoundStore store,
                                          AppManagementItem item, QString alias);

    AppManagementData m_data;
    QPointer<QStackedWidget> m_editingCell;
    QPointer<QLineEdit> m_editor;
    std::optional<AppManagementItem> m_editingItem;
    std::optional<BoundStore> m_editingStore; // of the data the edited item was shown with
    QList<AppManagementItem> m_items; // the shown rows
};

// The alias text a finished in-place edit stores, or none: Enter stores any non-empty text (also an unchanged
// one); a tap outside stores only a non-empty text that differs from the current alias.
std::optional<QString> aliasToStore(const QString& typed, const std::optional<QString>& current, bool submitted);

} // namespace orvane::settings
