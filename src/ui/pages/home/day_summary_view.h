#pragma once

#include "ui/pages/home/home_data.h"

#include <QWidget>

class QLabel;

namespace orvane {

namespace home {

class CompletionRing;

// The day totals at the top of the control panel: a ring with the share of completed todos, the focus time in
// hours and minutes, the completed and total todos and the efficiency. Made once; each load sets the figures,
// a language switch the captions.
class DaySummaryView final : public QWidget {
    Q_OBJECT
public:
    explicit DaySummaryView(QWidget* parent);
    void setSummary(const DailySummary& summary);

protected:
    void changeEvent(QEvent* event) override;

private:
    void relabel();

    DailySummary m_summary;
    CompletionRing* m_ring;
    QLabel* m_focusCaption;
    QLabel* m_hours;
    QLabel* m_hoursUnit;
    QLabel* m_minutes;
    QLabel* m_minutesUnit;
    QLabel* m_tasks;
    QLabel* m_efficiencyCaption;
    QLabel* m_efficiency;
};

} // namespace home
} // namespace orvane
