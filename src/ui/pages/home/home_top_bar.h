#pragma once

#include "ui/pages/home/home_data.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QToolButton;

namespace orvane {

// The wide home page's bar: day arrows around the date (which opens the calendar), the tracking pause toggle
// and the device filter pills.
class HomeTopBar final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(int days)> stepDay;
        std::function<void()> openCalendar;
        std::function<void()> toggleTracking;
        std::function<void(const QString& device)> selectDevice;
    };

    HomeTopBar(const HomeData& data, bool trackingPaused, Actions actions, QWidget* parent = nullptr);

    QPushButton* dateButton() const { return m_date; }
    QToolButton* trackingToggle() const { return m_toggle; }

private:
    QPushButton* m_date = nullptr;
    QToolButton* m_toggle = nullptr;
};

// Buttons shared by the two date headers.
QToolButton* dayArrowButton(bool next, const QColor& color, QWidget* parent);

} // namespace orvane
