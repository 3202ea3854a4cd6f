#pragma once

#include "ui/pages/insights/insights_records.h"

#include <QWidget>

namespace orvane {

// The bars of the period's trend with a left axis of hours and sparse labels under the bars; "No activity
// trend" when every bar is empty. Each bar's tooltip gives its date and time.
class TrendChart final : public QWidget {
    Q_OBJECT
public:
    explicit TrendChart(QWidget* parent = nullptr);

    void setBars(QList<DailyBarData> bars, TrendKind kind);
    bool isEmptyTrend() const;
    // The label under bar `index`, or nothing where the kind shows none.
    static QString barLabel(TrendKind kind, qsizetype count, qsizetype index, const QDateTime& date);
    QRectF barRect(qsizetype index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QList<DailyBarData> m_bars;
    TrendKind m_kind = TrendKind::Days;
};

} // namespace orvane
