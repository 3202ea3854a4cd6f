#pragma once

#include "core/records/usage_type.h"
#include "store/bound_store.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/pages/settings/apps/keyed_rows.h"
#include "ui/pages/settings/apps/screen_widgets.h"
#include "ui/kit/dialog_form.h"

#include <QCoroTask>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QPlainTextEdit;
class QToolButton;

namespace orvane {

class TrackingRulesState;

namespace settings {

class ColorPicker;

// The two editors of the usage categories. The manager (opened from the intelligence section) lists the stored
// categories with their descriptions, which the AI categorisation reads, and edits description and colour; the
// editor (opened from the app management card) lists them with their ids, led by the uncategorised "default"
// while the store has none, and edits the colour. Both add and delete (optionally moving the records to
// another category) through the tracking rules, which reload the lists and colours at once. Each write is
// awaited: its dialog closes only when it succeeded, and a failure is shown.
class CategoryScreen final : public ScreenFrame {
    Q_OBJECT
public:
    enum class Kind { Manager, Editor };
    CategoryScreen(TrackingRulesState& rules, Kind kind, Presentation presentation, QWidget* parent = nullptr);

    QList<UsageType> shownCategories() const;
    QWidget* listContent() const { return m_listHolder; }
    QCoro::Task<> addOrEdit(std::optional<UsageType> category); // the add/edit dialog
    QCoro::Task<> remove(UsageType category);                   // the delete dialog
    QCoro::Task<bool> deleteFlow(UsageType category);           // true when the category was deleted

protected:

private:
    void render();
    QWidget* rowOf(const UsageType& type);

    TrackingRulesState& m_rules;
    Kind m_kind;
    QStackedWidget* m_area;
    QWidget* m_listHolder;
    QLabel* m_total = nullptr;
    KeyedRowModel m_rows;
    VirtualRowList* m_rowList;
    QList<UsageType> m_shown;      // the shown rows
    QPointer<QWidget> m_empty;
};

// The add/edit dialog of a category: the name (fixed when editing), the description (manager only), the
// colour; Save trims the name, refuses an empty one and awaits the write.
class CategoryForm final : public DialogForm {
    Q_OBJECT
public:
    CategoryForm(TrackingRulesState& rules, CategoryScreen::Kind kind, bool dialog, std::optional<UsageType> category,
                 QWidget* parent = nullptr);
    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* descriptionField() const { return m_description; } // manager only
    ColorPicker* picker() const { return m_picker; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* deleteButton() const { return m_delete; } // the manager's, when editing

private:
    QCoro::Task<> save();

    TrackingRulesState& m_rules;
    BoundStore m_store; // of the data the form was opened over
    CategoryScreen::Kind m_kind;
    std::optional<UsageType> m_category;
    QString m_color;
    QLineEdit* m_name;
    QPlainTextEdit* m_description = nullptr;
    ColorPicker* m_picker;
    QPushButton* m_save;
    QPushButton* m_delete = nullptr;
};

// The delete dialog: with other categories, whether the records move to one of them (ticked at first, Delete
// disabled until a target is chosen); with none, a warning. Delete awaits the deletion and closes with the
// target id (or an empty text).
class DeleteCategoryForm final : public DialogForm {
    Q_OBJECT
public:
    DeleteCategoryForm(TrackingRulesState& rules, const UsageType& category, const QList<UsageType>& shown,
                       QWidget* parent = nullptr);
    QCheckBox* migrateBox() const { return m_migrate; } // none without another category
    QComboBox* targetBox() const { return m_target; }
    QPushButton* deleteButton() const { return m_delete; }

private:
    void refresh();
    QCoro::Task<> run();

    TrackingRulesState& m_rules;
    BoundStore m_store; // of the data the form was opened over
    UsageType m_category;
    QCheckBox* m_migrate = nullptr;
    QComboBox* m_target = nullptr;
    QPushButton* m_delete;
};

// "Category deleted", or with a target "Category deleted, records migrated to " and its id.
QString categoryDeletedMessage(const QString& target);

} // namespace settings
} // namespace orvane
