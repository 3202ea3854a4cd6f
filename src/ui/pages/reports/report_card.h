#pragma once

#include "core/records/ai_report.h"
#include "ui/pages/legal/safe_markdown_view.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace orvane {

class BusySpinner;
class ElidedLabel;
class IconButton;

// One report in a list of the AI reports page: a header (type badge, title, a subtitle of the date and the
// highlights, share, regenerate and expand buttons; a click on it expands or collapses) and, when expanded,
// the report's Markdown with "Export Image" and "Share". It only asks: the page does the work.
class ReportCard final : public QFrame {
    Q_OBJECT
public:
    // linkOpener: where a clicked https link in the report goes (the view refuses any other).
    ReportCard(const AiReport& report, const QString& reportType, SafeMarkdownView::UrlOpener linkOpener = {},
               QWidget* parent = nullptr);

    const AiReport& report() const { return m_report; }
    const QString& reportType() const { return m_type; }

    void setRegenerating(bool regenerating);
    bool isRegenerating() const { return m_regenerating; }
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }

    // "2026-03-07  ·  5.5h  ·  Work  ·  12": the date, then each highlight the report has.
    static QString subtitle(const AiReport& report);

    QString subtitleText() const;
    IconButton* regenerateButton() const { return m_regenerate; }
    IconButton* shareButton() const { return m_share; }
    IconButton* expandButton() const { return m_expand; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* shareImageButton() const { return m_shareImage; }
    SafeMarkdownView* contentView() const { return m_content; } // null until first expanded

signals:
    void shareRequested();
    void exportRequested();
    void regenerateRequested();
    void expandedChanged(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildBody();
    void restyle();
    void relabel();
    void relabelBody();
    QString readerName() const; // the card's report, as its buttons name it for screen readers

    AiReport m_report;
    QString m_type;
    SafeMarkdownView::UrlOpener m_linkOpener;
    bool m_regenerating = false;
    bool m_expanded = false;
    bool m_restyling = false;
    QWidget* m_header;
    QLabel* m_badge;
    ElidedLabel* m_subtitle;
    IconButton* m_share;
    IconButton* m_regenerate;
    BusySpinner* m_spinner;
    IconButton* m_expand;
    QWidget* m_body = nullptr;
    SafeMarkdownView* m_content = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_shareImage = nullptr;
};

} // namespace orvane
