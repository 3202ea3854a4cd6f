#pragma once

#include "ui/pages/home/home_data.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QFrame;
class QPushButton;
class QToolButton;

namespace orvane {

// The wide home page's bar: day arrows around the date (which opens the calendar), the tracking pause toggle
// and the device filter pills. Made once; each new day or device list updates it in place.
class HomeTopBar final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(int days)> stepDay;
        std::function<void()> openCalendar;
        std::function<void()> toggleTracking;
        std::function<void(const QString& device)> selectDevice;
    };

    HomeTopBar(Actions actions, QWidget* parent = nullptr);

    // The shown day, the pause and the device pills; the texts follow the active language on each call.
    void setData(const HomeData& data, bool trackingPaused);

    QPushButton* dateButton() const { return m_date; }
    QToolButton* trackingToggle() const { return m_toggle; }

private:
    QWidget* makeDeviceSelector();

    Actions m_actions;
    QToolButton* m_previous;
    QToolButton* m_next;
    QPushButton* m_date;
    QToolButton* m_toggle;
    QWidget* m_deviceScroll = nullptr;
    QFrame* m_pills = nullptr;
    QHash<QString, QToolButton*> m_devicePills;
};

// The day arrows of the two date headers; their icons follow the theme, their names the language.
QToolButton* dayArrowButton(bool next, QWidget* parent);

} // namespace orvane
