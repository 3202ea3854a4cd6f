#pragma once

#include "core/records/tasks.h"
#include "ui/kit/search_field.h"
#include "ui/pages/tasks/task_filter.h"

#include <QPushButton>
#include <QWidget>

class QComboBox;
class QLabel;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QTimer;

namespace orvane {

class CategoryTabs;
class IconButton;
class SidewaysScrollArea;
class TaskPageState;
struct TaskPageActions;

namespace taskui {

// One pill of a tab row: accent-filled while selected. A right click or a long press is reported, so that the
// bar can open the category's menu or sheet.
class TabChip final : public QPushButton {
    Q_OBJECT
public:
    TabChip(const QString& label, bool selected, QWidget* parent = nullptr);

    void setSelected(bool selected); // checked, with the accent's glow

signals:
    void secondaryClicked(const QPoint& globalPos);
    void longPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void nextCheckState() override {} // a click asks for the tab; the bar marks the chosen one

private:
    void glowInTheme();

    QTimer* m_longPress;
};

// The search field of both bars: every change of its text sets the filter's search.
QLineEdit* taskSearchField(TaskPageState& state, const QString& hint, SearchLook look, QWidget* parent);

// The status values and the period values as both bars offer them.
struct FilterChoice {
    QString value;
    QString label;
};
QList<FilterChoice> statusChoices(bool narrowOrder);
QList<FilterChoice> periodChoices(bool narrowLabels); // values are the TimeRange as a number

} // namespace taskui

// The filter bar of the wide layout: category tabs (Overall, the three newest, More, New) or the kanban hint,
// the search field and the status and period drop-downs. Both bars relabel themselves in place on a language
// change, so the search field keeps its text, cursor and focus.
class DesktopFilterBar final : public QWidget {
    Q_OBJECT
public:
    DesktopFilterBar(TaskPageState& state, TaskPageActions& actions, QWidget* parent = nullptr);

    QLineEdit* search() const { return m_search; }
    QComboBox* statusBox() const { return m_status; }
    QComboBox* periodBox() const { return m_period; }
    QWidget* tabs() const { return m_tabRow; } // the hint or the tabs, in their scrolling row
    QMenu* openMoreList();                                                // the More list, below its pill
    QMenu* openCategoryMenu(const Tasks& category, const QPoint& globalPos); // Rename and Delete

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void syncControls();
    void relabel();

    TaskPageState& m_state;
    TaskPageActions& m_actions;
    QHBoxLayout* m_layout;
    QWidget* m_tabStrip; // the scrolling tabs, then More, New and the divider
    SidewaysScrollArea* m_tabArea;
    QWidget* m_tabRow;
    QLabel* m_kanbanHint;
    CategoryTabs* m_tabs;
    QWidget* m_tabEnd; // More, New and the divider, shown with the tabs
    QWidget* m_controls;
    QLabel* m_failure;
    QWidget* m_loading;
    QLineEdit* m_search;
    QComboBox* m_status;
    QComboBox* m_period;
    std::optional<TaskFilterState> m_rendered; // the filter the tabs were made for
};

// The filter bar of the narrow layout: a sideways row of every category with Overall and New, the search field
// and a button that opens the filter sheet.
class MobileFilterBar final : public QWidget {
    Q_OBJECT
public:
    MobileFilterBar(TaskPageState& state, TaskPageActions& actions, QWidget* parent = nullptr);

    QLineEdit* search() const { return m_search; }
    QWidget* chips() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();

    TaskPageState& m_state;
    TaskPageActions& m_actions;
    SidewaysScrollArea* m_chipArea;
    CategoryTabs* m_chips;
    QWidget* m_loading;
    QLabel* m_failure;
    QLineEdit* m_search;
    IconButton* m_filters;
};

} // namespace orvane
