#pragma once

#include "store/bound_store.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/pages/settings/apps/keyed_rows.h"
#include "ui/pages/settings/exempt_selection.h"

#include <QPointer>

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace orvane::settings {

// The exemption dialog's content: the applications used this month, the preset keywords and the user's own
// keywords, each ticked when chosen. "Save" hands the selection to the save action and closes only when that
// succeeded; any other way out discards it.
class ExemptAppsDialog final : public QWidget {
    Q_OBJECT
public:
    using SaveAction = std::function<QCoro::Task<>(QStringList)>; // fails when the list cannot be stored

    ExemptAppsDialog(ExemptSelection selection, SaveAction save, QWidget* parent = nullptr);

    // Opens it over the context's window, bound to the data of the store the save writes with (see bindToData);
    // true when the list was saved.
    static QCoro::Task<bool> showFor(QWidget* context, BoundStore store, ExemptSelection selection, SaveAction save);

    ExemptSelection& selection() { return m_selection; }
    QLineEdit* searchField() const { return m_search; }
    QComboBox* filterChoice() const { return m_filter; }
    QComboBox* sortChoice() const { return m_sort; }
    QLineEdit* keywordField() const { return m_keyword; }
    QPushButton* addAllPresetsButton() const { return m_addAll; }
    QPushButton* clearAllButton() const { return m_clearAll; }
    QPushButton* saveButton() const { return m_save; }
    QLabel* keywordError() const { return m_keywordError; }
    // The check box of each row made now (those in view), in list order (none for the preset header).
    QList<QCheckBox*> rowChecks() const;

    void addKeyword();
    void save(); // starts storing the selection; the dialog closes once it is stored

protected:
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> storeSelection();
    QWidget* rowWidget(const ExemptRow& row, QWidget* parent);
    KeyedRow keyedRow(const ExemptRow& row, const QVariantList& look) const;
    int chipWidth(); // of the category chips, for the longest name
    void renderList();
    QWidget* appRow(const ExemptRow& row, QWidget* parent);
    QWidget* keywordRow(const ExemptRow& row, QWidget* parent);
    QWidget* presetHeader(QWidget* parent);

    ExemptSelection m_selection;
    SaveAction m_saveAction;
    QLineEdit* m_search;
    QComboBox* m_filter;
    QComboBox* m_sort;
    QLabel* m_count;
    QPushButton* m_addAll;
    QPushButton* m_clearAll;
    QScrollArea* m_scroll;
    QWidget* m_list;
    KeyedRowModel m_rowModel;
    VirtualRowList* m_rowList;
    QList<ExemptRow> m_rows; // the shown rows
    QPointer<QWidget> m_empty;
    int m_chipWidth = 80;
    QLineEdit* m_keyword;
    QLabel* m_keywordError;
    QPushButton* m_save;
};

} // namespace orvane::settings
