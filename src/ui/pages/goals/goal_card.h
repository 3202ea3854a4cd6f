#pragma once

#include "core/records/goal.h"
#include "ui/kit/pill.h"
#include "ui/pages/goals/goal_analysis.h"
#include "ui/style/icons.h"

#include <QFrame>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class ElidedLabel;

// The progress ring of a goal: the track, the arc of the progress (0..1) in the progress colour, and in the
// middle a check mark when achieved, else the whole percentage (not capped: 150%).
class GoalRing final : public QWidget {
    Q_OBJECT
public:
    GoalRing(double progress, bool achieved, int size, QWidget* parent = nullptr);
    void setProgress(double progress, bool achieved);
    QString centreText() const; // the percentage, empty when achieved

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress;
    bool m_achieved;
};

// The quick log of a hand-logged goal: -30/-15, a minutes field, +15/+30 and a check button that hands on the
// typed whole minutes above 0 (Return in the field does the same); the steps stay within 0 and the maximum. Whoever
// stores the minutes judges them and clears the field once they are stored, so that minutes refused stay for the
// next try.
class QuickLogInput final : public QWidget {
    Q_OBJECT
public:
    QuickLogInput(qint64 maximum, const QString& goal, QWidget* parent = nullptr); // named with the goal's title
    void setGoal(qint64 maximum, const QString& goal); // also relabels the controls in the language shown
    QLineEdit* field() const { return m_field; }
    QPushButton* stepButton(int step) const;
    QPushButton* submitButton() const { return m_submit; }
    void adjust(int step);
    void submit();

signals:
    void logged(qint64 minutes);

private:
    qint64 m_maximum = 0;
    QLineEdit* m_field;
    QPushButton* m_submit;
    QList<QPushButton*> m_steps;
};

// One goal as a card: ring, direction badge, title, streak, minutes against the target and, for a manual
// goal given a log action, the quick log. A tap anywhere but the quick log reports `tapped`, as do Space and Enter
// once Tab has reached the card. A screen reader presses it (`tapped`) or asks to delete it (`deleteRequested`,
// what a swipe of its row does).
class GoalCard final : public QFrame {
    Q_OBJECT
public:
    GoalCard(const Goal& goal, std::optional<GoalEvaluation> evaluation, bool withQuickLog, QWidget* parent = nullptr);

    // Shows the goal as it is now, in the language and colours shown, in place: the quick log keeps the focus and
    // what is typed into it.
    void setGoal(const Goal& goal, std::optional<GoalEvaluation> evaluation);

    const Goal& goal() const { return m_goal; }
    GoalRing* ring() const { return m_ring; }
    QuickLogInput* quickLog() const { return m_quickLog; } // none unless manual with a log action
    QString progressText() const;

signals:
    void tapped();
    void deleteRequested();
    void logged(qint64 minutes);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Goal m_goal;
    bool m_withQuickLog;
    GoalRing* m_ring;
    Pill* m_badge;
    ElidedLabel* m_title;
    QWidget* m_streak;
    QLabel* m_streakCount;
    QLabel* m_line;
    QVBoxLayout* m_column;
    QuickLogInput* m_quickLog = nullptr;
    QString m_progressText;
};

// A figure on a tile tinted with its colour: an optional icon, the value in the colour, the label below.
QWidget* figureTile(std::optional<IconName> icon, const QString& value, const QString& label, const QColor& color,
                    QWidget* parent, QLabel** valueLabel = nullptr);

// The direction badge: "≥" green for an increase goal, "≤" orange otherwise.
Pill* directionBadge(const Goal& goal, QWidget* parent);

} // namespace orvane
