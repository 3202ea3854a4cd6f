#pragma once

#include "ui/shell/navigation_destination.h"

#include <QList>
#include <QWidget>

#include <functional>

class QFrame;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace orvane {

// The frame around the page: from 800 pixels of width a side rail (icons only, the label as tooltip)
// and a 1-pixel divider left of the page, below that a bottom bar with icons and labels under the page.
// The shell only shows the index it is given; a tap reports the tapped index through the callback and the
// owner decides what is selected.
class AdaptiveShell final : public QWidget {
    Q_OBJECT
public:
    using SelectionCallback = std::function<void(int)>;

    explicit AdaptiveShell(QWidget* parent = nullptr);

    void setDestinations(QList<NavigationDestinationData> destinations);
    void setSelectedIndex(int index);
    void setOnDestinationSelected(SelectionCallback callback);
    // Shows the page in place of the previous one, which is deleted with the dialogs and sheets it opened.
    void setPage(QWidget* page);

    int selectedIndex() const { return m_selectedIndex; }
    QWidget* page() const { return m_page; }
    bool isRailShown() const { return m_railShown; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildButtons();
    void refreshIcons();
    void syncChecked();
    void updateLayoutForWidth();
    QToolButton* makeButton(int index, bool rail);

    QList<NavigationDestinationData> m_destinations;
    int m_selectedIndex = 0;
    SelectionCallback m_onSelected;
    bool m_railShown = true;

    QWidget* m_rail;
    QVBoxLayout* m_railLayout;
    QFrame* m_divider;
    QWidget* m_pageHost;
    QVBoxLayout* m_pageLayout;
    QWidget* m_bottomBar;
    QHBoxLayout* m_bottomLayout;
    QWidget* m_page = nullptr;
    QList<QToolButton*> m_railButtons;
    QList<QToolButton*> m_bottomButtons;
};

} // namespace orvane
