#pragma once

#include "ui/components/sunburst_layout.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace orvane {

class Clock;
class Timer;

// A square two-ring chart of how seconds divide into groups (outer ring) and their members (inner ring).
// Pointing at an arc, or tapping it, shows its label, share and duration in the centre and in a tooltip;
// a tap's details go away 2 seconds after the tap ends. With nothing to draw it shows `emptyText`.
//
//     auto* chart = new InteractiveSunburst(clock, data.softwareBreakdown, t(kNoData),
//                                           [](int n) { return appTypesText(n); });
class InteractiveSunburst final : public QWidget {
    Q_OBJECT
public:
    using SubtitleBuilder = std::function<QString(int groupCount)>;

    InteractiveSunburst(const Clock& clock, QList<CategoryBreakdown> categories, QString emptyText,
                        SubtitleBuilder subtitleBuilder, QWidget* parent = nullptr);
    ~InteractiveSunburst() override;

    void setCategories(QList<CategoryBreakdown> categories);
    const std::optional<HoverInfo>& hoverInfo() const { return m_hover; }
    // The chart's square inside the widget: the smaller side, centred.
    QRectF chartRect() const;

    QSize sizeHint() const override { return {280, 280}; }

    // The centre's lines as painted, top to bottom: the total and the subtitle, or the hovered arc's label, share
    // and duration. A line too wide for the ring's hole gets a smaller font before it is cut.
    struct CentreLine {
        QString text;
        QFont font;
        QColor color;
    };
    QList<CentreLine> centreLines() const;
    double centreTextWidth() const; // the hole's width that the lines may take

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void hoverAt(const QPointF& widgetPos);
    void setHover(std::optional<HoverInfo> hover);
    void paintCentre(QPainter& painter, const QRectF& square) const;
    void paintTooltip(QPainter& painter, const QRectF& square, qint64 total) const;

    bool isEmpty() const;
    void showEmptyState();

    QList<CategoryBreakdown> m_categories;
    QLabel* m_empty; // the empty text, shown as every list card shows its own
    SubtitleBuilder m_subtitleBuilder;
    std::optional<HoverInfo> m_hover;
    std::unique_ptr<Timer> m_tapClear;
};

} // namespace orvane
