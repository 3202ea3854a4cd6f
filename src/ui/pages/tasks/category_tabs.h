#pragma once

#include "core/records/tasks.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QPushButton;

namespace orvane {

namespace taskui {
class TabChip;
}

// The category tabs of the task filter bars: Overall, a chip per category (the first `shown` of them), More
// where some are left out, and New. Made once: each new list or selection updates the chips in place, keyed by
// the category's id, so a reload keeps the tab that holds the focus.
class CategoryTabs final : public QWidget {
    Q_OBJECT
public:
    CategoryTabs(bool outlinedNew, QWidget* parent = nullptr);

    // The texts follow the active language on each call.
    void setCategories(const QList<Tasks>& categories, const std::optional<QString>& selectedId, qsizetype shown);
    QPushButton* more() const { return m_more; }
    QPushButton* addButton() const { return m_new; }
    QHBoxLayout* row() const { return m_row; } // for what the bar adds after the tabs

signals:
    void selected(const std::optional<QString>& categoryId);
    void secondaryClicked(const Tasks& category, const QPoint& globalPos);
    void longPressed(const Tasks& category);

private:
    struct Entry {
        taskui::TabChip* chip = nullptr;
        Tasks category;
    };

    QHBoxLayout* m_row;
    taskui::TabChip* m_overall;
    QPushButton* m_more;
    QPushButton* m_new;
    QHash<QString, Entry> m_chips;
};

} // namespace orvane
