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

QString ChoiceButton::styleSheet()
{
    return u"QPushButton[choice=\"true\"] { text-align: left; padding: 12px 16px; border-radius: 12px;"
            " border: 1px solid $(outline); background: transparent; color: $(text-primary); }\n"
            "QPushButton[choice=\"true\"]:hover { background-color: $(text-primary/0.047); }\n"
            "QPushButton[choice=\"true\"][chosen=\"true\"] { border: 1.5px solid $(accent);"
            " background-color: $(accent/0.098); color: $(accent); font-weight: 600; }\n"
            "QPushButton[chosen=\"true\"] QLabel#choiceLabel { color: $(accent); font-weight: 600; }\n"
            "QPushButton[choice=\"true\"] QLabel#choiceLabel { font-size: 15px; }\n"_s;
}

} // namespace orvane
