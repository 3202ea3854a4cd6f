#include "ui/pages/onboarding/choice_button.h"

#include <QStyle>

using namespace Qt::StringLiterals;

namespace orvane {
ChoiceButton::ChoiceButton(QWidget* parent) : QPushButton(parent)
{
    setProperty("choice", true);
    setProperty("chosen", false);
    setCursor(Qt::PointingHandCursor);
    // Checkable, so that screen readers tell which choice is made; the page decides, after each click.
    setCheckable(true);
}

void ChoiceButton::setChosen(bool chosen)
{
    m_chosen = chosen;
    setChecked(chosen);
    setProperty("chosen", chosen);
    // The labels inside are styled by this property too ("[chosen=true] QLabel"): they are polished again with
    // the button, else the card that was left keeps its accent label.
    style()->unpolish(this);
    style()->polish(this);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->style()->unpolish(child);
        child->style()->polish(child);
    }
    update();
}

} // namespace orvane
