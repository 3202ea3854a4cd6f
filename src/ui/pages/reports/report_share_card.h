#pragma once

#include "core/records/ai_report.h"

#include <QWidget>

namespace orvane {

class SafeMarkdownView;

// The fixed picture of one AI report that becomes its PNG image: 400 logical pixels wide, light whatever the
// theme, as tall as its content. A gradient header with the type badge, title and date; the key metrics
// (total hours, top category, top application) as chips when the report has any; the report's Markdown, cut
// after 800 characters; a footer. It is never shown: the reports page builds it, lays it out and renders it.
class ReportShareCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kContentLimit = 800; // UTF-16 code units

    ReportShareCard(const AiReport& report, const QString& typeLabel, QWidget* parent = nullptr);

    // The Markdown the card renders: the content up to the limit, and "..." when it was longer. A cut never
    // splits a character made of two code units.
    static QString shownContent(const QString& content);

    // Lays the card out at its width and gives it the height its content needs, shown or not.
    void layOut();

    SafeMarkdownView* contentView() const { return m_content; }
    QWidget* metricsBlock() const { return m_metrics; } // null without key metrics

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SafeMarkdownView* m_content;
    QWidget* m_metrics = nullptr;
};

} // namespace orvane
