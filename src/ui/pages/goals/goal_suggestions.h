#pragma once

#include "core/records/goal.h"
#include "ui/pages/goals/goal_analysis.h"
#include "ui/kit/dialog_form.h"

#include <QList>

class QPushButton;

namespace orvane {

namespace goals {
// The new goal of an accepted suggestion: as suggested, active, no streaks, first in the order.
Goal goalFromSuggestion(const GoalSuggestion& suggestion, const QDateTime& now);
} // namespace goals

// "AI Suggestions": one tile per suggestion (badge, title, reason); a tap closes the dialog with the tile's
// index (QVariant int), Cancel with nothing.
class GoalSuggestionsForm final : public DialogForm {
    Q_OBJECT
public:
    explicit GoalSuggestionsForm(const QList<GoalSuggestion>& suggestions, QWidget* parent = nullptr);
    QList<QPushButton*> tiles() const { return m_tiles; }

private:
    QList<QPushButton*> m_tiles;
};

// The card shown while the advisor runs: a spinner and "Analyzing usage data...".
QWidget* analyzingCard();

} // namespace orvane
