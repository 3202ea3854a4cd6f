#pragma once

#include "ui/pages/settings/apps/catalogue_data.h"
#include "ui/kit/virtual_row_list.h"
#include "ui/pages/settings/apps/keyed_rows.h"
#include "ui/pages/settings/apps/screen_widgets.h"

#include <QPointer>

class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace orvane {
class PageStateView;
}

namespace orvane::settings {

// What the two catalogue browsers (limits and app management) share on screen: the tab buttons and the device,
// time-range, filter and sort drop-downs of the dialog, or the tab toggle, chips and menus of the page; the
// search field; the list area with its progress indicator, its error with Retry, and a lazily built list that
// comes back to its scroll offset after a reload that keeps it.
class CatalogueScreen : public ScreenFrame {
    Q_OBJECT
public:
    // The data belongs to the subclass and is used only from start() on.
    CatalogueScreen(CatalogueData& data, Presentation presentation, const QString& title, const QString& subtitle,
                    QWidget* parent = nullptr);

    QLineEdit* searchBox() const { return m_search; }
    QWidget* listContent() const { return m_listHolder; }
    QWidget* controls() const { return m_controls; }
    bool isWide() const { return m_wide; }

protected:
    void start(); // the subclass's constructor ends with it: first drawing and first load
    void render();
    // Moves the list to these rows (only changed rows are built again), or shows the empty state when there
    // are none. The builder reads the subclass's current items by row.
    void showRows(QList<KeyedRow> rows, VirtualRowList::Factory build, const QString& noMatchText);
    // Opens a menu of the labels under the chip; dismissed without a choice it calls dismissed, if given.
    void popupMenu(QToolButton* chip, const QStringList& labels, int current, std::function<void(int)> choose,
                   std::function<void()> dismissed = {});
    // What every row's look depends on besides its data: the language and the theme.
    QVariantList lookKey() const;
    QVBoxLayout* controlsLayout() const;
    QWidget* listHolder() const { return m_listHolder; }

    virtual bool showsItems() const { return true; } // the item view (tabs, selectors) rather than another one
    virtual QString searchHint() const;
    virtual QString controlsKey() const { return {}; }
    virtual QStringList filterLabels() const = 0;
    virtual int filterIndex() const = 0;
    virtual void chooseFilter(int index) = 0;
    virtual bool highlightsFilterBox() const = 0; // the dialog's drop-down; the page's chip always shows it
    virtual void addWideExtras() {}                     // after the search row
    virtual void addNarrowLeadingChips(QWidget*) {}      // before the filter chip
    virtual void renderList() = 0;
    virtual void afterRender() {}
    int fixedControls = 0; // leading items of the controls that stay

private:
    void renderControls();

    CatalogueData& m_data;
    bool m_wide;
    QWidget* m_controls;
    QLineEdit* m_search;
    PageStateView* m_area;
    QScrollArea* m_scroll;
    QWidget* m_listHolder;
    KeyedRowModel m_rows;
    VirtualRowList::Factory m_build; // makes the rows of the list shown now
    VirtualRowList* m_list;
    QPointer<QWidget> m_empty;
    int m_savedScroll = 0;
    QString m_controlsSignature;
};

} // namespace orvane::settings
