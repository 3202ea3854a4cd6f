#pragma once

#include "ui/style/icons.h"

#include <QAbstractButton>

#include <functional>

namespace orvane {

// One of the title bar's three window buttons: 46 pixels wide, as high as the bar, a 16-pixel icon. Hovering
// shows the theme's hover colour, or red with a white icon for the close button.
class WindowCaptionButton final : public QAbstractButton {
    Q_OBJECT
public:
    WindowCaptionButton(IconName icon, std::function<void()> action, bool isClose, QWidget* parent = nullptr);

    void setIconName(IconName icon);
    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override { return {46, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    IconName m_icon;
    bool m_isClose;
    bool m_hovered = false;
};

} // namespace orvane
