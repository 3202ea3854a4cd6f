#pragma once

#include "ui/pages/settings/settings_context.h"
#include "ui/style/layout_scale.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QPropertyAnimation;
class QScrollArea;
class QStackedWidget;

namespace orvane::settings {

// The settings page: above 600 pixels of window width a table of contents beside one scrolling column that
// holds every section; at 600 or less a list of cards, each opening a page with its one section. The table of
// contents highlights the entry last tapped (scrolling by hand leaves it). The wide column opens with its first
// section and makes the others one per turn of the event loop, so the page shows at once and never stops the
// window for long; a jump to a section makes what is still missing up to it first. Pages pushed by the
// sections and the narrow layout's section pages stack over the page until they are deleted.
class SettingsPage final : public QWidget {
    Q_OBJECT
public:
    // The narrow layout up to 600 wide. (The sections' own sub-screens open as dialogs from 600 on, so at
    // exactly 600 a narrow page opens dialogs.)
    static bool isWideLayout(int windowWidth) { return LayoutScale(windowWidth).isBeyondMedium(); }

    explicit SettingsPage(SettingsContext context, QWidget* parent = nullptr);
    ~SettingsPage() override;

    bool isWide() const { return m_wide; }
    const QString& selectedId() const { return m_selectedId; }
    const QList<SettingsSectionEntry>& entries() const { return m_entries; }

    // Wide layout: scrolls the column to the section (animated) and highlights its entry at once.
    void scrollToSection(const QString& id);
    QScrollArea* column() const { return m_column; }
    QWidget* sectionBlock(const QString& id) const { return m_blocks.value(id); }
    QAbstractButton* tocEntry(const QString& id) const { return m_tocEntries.value(id); }

    // Narrow layout: the card of a section and the page it opens.
    QAbstractButton* card(const QString& id) const { return m_cards.value(id); }
    void openSectionPage(const QString& id);
    QWidget* topPage() const; // the page pushed last, or none

    void pushPage(QWidget* page);
    // Closes every pushed page (and the narrow layout's section page), then shows the page over the settings.
    void replacePages(QWidget* page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    QWidget* buildWide();
    void buildSection(const QString& id); // the section's view, into its block
    void buildNextSection();
    void buildSectionsThrough(const QString& id);
    QWidget* buildNarrow();
    QWidget* buildCard(const SettingsSectionEntry& entry, QWidget* parent);
    void styleToc();
    void relabel();
    int windowWidth() const;
    int sectionOffset(QWidget* block) const; // the column's scroll value that shows the block at the top
    const SettingsSectionEntry* entry(const QString& id) const;

    SettingsServices m_services;
    SectionHost m_host;
    QList<SettingsSectionEntry> m_entries;
    QStackedWidget* m_stack;
    QWidget* m_main = nullptr;
    bool m_wide = true;
    bool m_built = false;
    bool m_closing = false;
    QString m_selectedId;
    QScrollArea* m_column = nullptr;
    QPropertyAnimation* m_scrollAnimation = nullptr;
    QHash<QString, QWidget*> m_blocks;
    QHash<QString, QAbstractButton*> m_tocEntries;
    QHash<QString, QAbstractButton*> m_cards;
    std::vector<std::function<void()>> m_relabel; // sets the texts of the current layout in the active language
    QStringList m_unbuilt; // wide layout: the sections whose views are still to be made, in order
};

} // namespace orvane::settings
