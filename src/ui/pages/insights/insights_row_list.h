#pragma once

#include "ui/pages/insights/insights_widgets.h"
#include "ui/text/bi.h"

#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QStackedLayout;

namespace orvane {

class VirtualRowList;

namespace insightsui {

// A card's list of rows, or a centred text when there is none. Widgets are made only for the rows in view and are
// kept across new data: a row of a kept key takes its new look in place, so a reload, a theme or a language switch
// makes no widget anew. An entry with a detail is an idle row, whose tap opens and closes its explanation.
class InsightsRowList final : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QString key;
        ListRow::Look look;
        QString detail{};
    };
    using Tap = std::function<void(int index)>;

    explicit InsightsRowList(Bi emptyText, QWidget* parent = nullptr);

    // What a screen reader calls the list, which the keys stop at to scroll it (its rows hold no controls).
    void setListName(const QString& name);
    // Keys must be unique; `tap` (if any) is told the index of a tapped row without a detail.
    void setEntries(QList<Entry> entries, Tap tap = {});
    const QList<Entry>& entries() const { return m_entries; }
    VirtualRowList* list() const { return m_list; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void listRows();
    QWidget* make(int index, QWidget* parent);
    void place(QWidget* widget, int index);
    void toggleDetail(const QString& key);
    int rowHeight(int index) const;

    Bi m_emptyText;
    QStackedLayout* m_stack;
    VirtualRowList* m_list;
    QLabel* m_empty;
    QList<Entry> m_entries;
    Tap m_tap;
    QSet<QString> m_openDetails;
};

} // namespace insightsui
} // namespace orvane
