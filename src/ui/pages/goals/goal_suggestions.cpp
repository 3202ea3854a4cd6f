#include "ui/pages/goals/goal_suggestions.h"

#include "ui/kit/busy_spinner.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/overlay.h"
#include "ui/kit/pill.h"
#include "ui/pages/goals/goal_logic.h"
#include "ui/pages/goals/goal_texts.h"
#include "ui/style/theme_roles.h"
#include "ui/kit/dialog_form.h"
#include "ui/style/app_style.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace goals {

Goal goalFromSuggestion(const GoalSuggestion& suggestion, const QDateTime& now)
{
    Goal goal;
    goal.title = suggestion.title;
    goal.description = suggestion.description;
    goal.targetType = suggestion.targetType;
    goal.metricType = suggestion.metricType;
    goal.metricKey = suggestion.metricKey;
    goal.targetMinutes = suggestion.targetMinutes;
    goal.period = suggestion.period;
    goal.isActive = true;
    goal.createdAt = now;
    goal.updatedAt = now;
    return goal;
}

} // namespace goals

GoalSuggestionsForm::GoalSuggestionsForm(const QList<GoalSuggestion>& suggestions, QWidget* parent) : DialogForm(parent)
{
    setObjectName(u"goalSuggestions"_s);
    setTitle(t(text::kAiSuggestions), IconName::AutoAwesome, ColorRole::Accent);
    setMaximumWidth(460);
    for (qsizetype i = 0; i < suggestions.size(); ++i) {
        const GoalSuggestion& suggestion = suggestions[i];
        auto* tile = new QPushButton(this);
        tile->setObjectName(u"suggestionTile"_s);
        tile->setAccessibleName(suggestion.title);
        tile->setCursor(Qt::PointingHandCursor);
        auto* inner = new QVBoxLayout(tile);
        inner->setContentsMargins(12, 10, 12, 10);
        inner->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        const bool increase = suggestion.targetType == u"increase"_s;
        top->addWidget(new Pill(increase ? u"≥"_s : u"≤"_s, increase ? goals::increaseColor() : goals::decreaseColor(), tile));
        auto* title = new QLabel(suggestion.title, tile);
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        setTextStyle(*title, TextStyle::Strong);
        top->addWidget(title, 1);
        inner->addLayout(top);
        auto* reason = new QLabel(suggestion.reason, tile);
        reason->setTextFormat(Qt::PlainText);
        reason->setWordWrap(true);
        setTextStyle(*reason, TextStyle::Caption);
        setTone(*reason, ColorRole::TextMuted);
        inner->addWidget(reason);
        for (QWidget* child : tile->findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        tile->setMinimumHeight(inner->sizeHint().height());
        connect(tile, &QPushButton::clicked, this, [this, i] { close(static_cast<int>(i)); });
        content()->addWidget(tile);
        m_tiles.append(tile);
    }
    connect(addButton(t(text::kCancel), u"text"_s), &QPushButton::clicked, this, [this] { close(); });
}

QWidget* analyzingCard()
{
    auto* card = new QWidget;
    card->setObjectName(u"goalAnalyzing"_s);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(24, 20, 24, 20);
    row->setSpacing(14);
    row->addWidget(new BusySpinner(20, card));
    auto* message = new QLabel(t(text::kAnalyzing), card);
    Overlay::nameByTitle(*message);
    row->addWidget(message, 1);
    return card;
}

} // namespace orvane
