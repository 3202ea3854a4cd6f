#pragma once

#include "ui/style/icons.h"

#include <QToolButton>

namespace orvane {

// A flat round-hover button showing one of the interface's icons. The icon follows the palette's text colour
// (so a theme switch recolours it) unless a colour is set; the tooltip is also the accessible name.
//
//     auto* filter = new IconButton(IconName::FilterList, 20, t(text::kFilter), this);
//     connect(filter, &IconButton::clicked, this, &NotificationsPage::openFilterMenu);
class IconButton : public QToolButton {
    Q_OBJECT
public:
    IconButton(IconName icon, int iconSize, const QString& tooltip, QWidget* parent = nullptr);

    void setIconName(IconName icon);
    void setIconColor(const QColor& color); // invalid: the palette's text colour
    void setToolTipText(const QString& tooltip); // fixed texts only; also the accessible name
    IconName iconName() const { return m_icon; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();

    IconName m_icon;
    int m_size;
    QColor m_color;
};

} // namespace orvane
