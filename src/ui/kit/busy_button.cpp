#include "ui/kit/busy_button.h"

#include "ui/kit/busy_spinner.h"

namespace orvane {

BusyButton::BusyButton(QWidget* parent) : QPushButton(parent), m_spinner(new BusySpinner(20, this))
{
    m_spinner->hide();
}

void BusyButton::setLabel(const QString& label)
{
    m_label = label;
    if (!m_busy)
        setText(label);
}

void BusyButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : m_label);
    m_spinner->setColor(palette().color(QPalette::HighlightedText));
    m_spinner->setVisible(busy);
}

void BusyButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

} // namespace orvane
