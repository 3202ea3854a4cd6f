#pragma once

#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"

#include <QToolButton>

#include <optional>

namespace orvane {

// A flat round-hover button showing one of the interface's icons. The icon follows the palette's text colour
// (so a theme switch recolours it) unless a colour is set; the tooltip is also the accessible name, with the row it
// acts on where it stands in each row of a list (setRowItem).
//
//     auto* filter = new IconButton(IconName::FilterList, 20, t(text::kFilter), this);
//     connect(filter, &IconButton::clicked, this, &NotificationsPage::openFilterMenu);
//     auto* remove = new IconButton(IconName::Delete, 18, t(text::kDelete), row);
//     remove->setIconRole(ColorRole::Danger);
//     remove->setButtonSize(25);   // tight, in a dense row
class IconButton : public QToolButton {
    Q_OBJECT
public:
    IconButton(IconName icon, int iconSize, const QString& tooltip, QWidget* parent = nullptr);

    void setIconName(IconName icon);
    void setIconColor(const QColor& color); // invalid: the palette's text colour
    void setIconRole(ColorRole role);       // the role's colour in the theme in force
    void setButtonSize(int side);           // a square of this side; the icon's size and 16 unless set
    void setToolTipText(const QString& tooltip); // fixed texts only; also the accessible name
    void setRowItem(const QString& item);        // named "<tooltip> <item>" for screen readers (nameForRow)
    IconName iconName() const { return m_icon; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void render();

    // What the icon shown was drawn from.
    struct Rendered {
        IconName icon;
        QColor color;
        int size;
        qreal pixelRatio;
        bool operator==(const Rendered&) const = default;
    };

    IconName m_icon;
    int m_size;
    QString m_tooltip;
    QString m_rowItem;
    QColor m_color;
    std::optional<ColorRole> m_role;
    std::optional<Rendered> m_rendered;
};

// A tight IconButton in a colour of the theme, for dense rows and title bars: as large as a plain tool button
// with 2 pixels of padding around the icon.
IconButton* compactIconButton(IconName icon, ColorRole role, int iconSize, const QString& tooltip,
                              QWidget* parent = nullptr);

} // namespace orvane
