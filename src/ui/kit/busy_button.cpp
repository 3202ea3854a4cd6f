#include "ui/kit/busy_button.h"

#include "ui/kit/busy_spinner.h"
#include "ui/kit/working_control.h"

#include <algorithm>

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

void BusyButton::setBusyLabel(const QString& label)
{
    m_busyLabel = label;
    if (m_busy)
        setBusy(true);
}

void BusyButton::setBusy(bool busy)
{
    if (busy && !m_busy) {
        m_idleIcon = icon();
        setIcon(QIcon());
    } else if (!busy && m_busy) {
        setIcon(m_idleIcon);
    }
    m_busy = busy;
    setWorking(*this, busy);
    setText(busy ? m_busyLabel : m_label);
    m_spinner->setColor(palette().color(QPalette::HighlightedText));
    m_spinner->setVisible(busy);
    placeSpinner();
}

void BusyButton::placeSpinner()
{
    constexpr int kGap = 8;
    const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text()) + kGap;
    // Centred alone; with a label, just before the label that the button centres.
    const int x = std::max(0, (width() - textWidth) / 2 - (textWidth > 0 ? m_spinner->width() : m_spinner->width() / 2));
    m_spinner->move(x, (height() - m_spinner->height()) / 2);
}

void BusyButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeSpinner();
}

} // namespace orvane
