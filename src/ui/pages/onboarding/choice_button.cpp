#include "ui/pages/onboarding/choice_button.h"

#include <QStyle>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

QString rgba(QColor color, double opacity)
{
    return u"rgba(%1, %2, %3, %4)"_s
        .arg(QString::number(color.red()), QString::number(color.green()), QString::number(color.blue()),
             QString::number(int(opacity * 255)));
}

} // namespace

ChoiceButton::ChoiceButton(QWidget* parent) : QPushButton(parent)
{
    setProperty("choice", true);
    setProperty("chosen", false);
    setCursor(Qt::PointingHandCursor);
}

void ChoiceButton::setChosen(bool chosen)
{
    m_chosen = chosen;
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

QString ChoiceButton::styleSheet(const QColor& accent, const QColor& text, const QColor& border)
{
    return u"QPushButton[choice=\"true\"] { text-align: left; padding: 12px 16px; border-radius: 12px;"
            " border: 1px solid %1; background: transparent; color: %2; }\n"
            "QPushButton[choice=\"true\"]:hover { background-color: %3; }\n"
            "QPushButton[choice=\"true\"][chosen=\"true\"] { border: 1.5px solid %4;"
            " background-color: %5; color: %4; font-weight: 600; }\n"
            "QPushButton[chosen=\"true\"] QLabel#choiceLabel { color: %4; font-weight: 600; }\n"
            "QPushButton[choice=\"true\"] QLabel#choiceLabel { font-size: 15px; }\n"_s
        .arg(rgba(border, 1.0), rgba(text, 1.0), rgba(text, 0.05), rgba(accent, 1.0), rgba(accent, 0.1));
}

} // namespace orvane
