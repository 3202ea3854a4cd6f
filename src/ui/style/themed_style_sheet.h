#pragma once

#include <QString>
#include <QStringView>

#include <functional>

class QColor;
class QWidget;

namespace orvane {

// Style sheets that name colour roles instead of colours, filled for a theme: "$(role)" becomes the role's colour,
// "$(role/0.35)" the same at 35 % opacity (role names as in colorRoleNamed, hues as in hueNamed). The application
// style sheet is filled this way on each theme switch; what a widget draws itself follows the theme with followTheme:
//
//     followTheme(*icon, [icon] { icon->setPixmap(renderIcon(IconName::Sync, themeColor(ColorRole::TextSecondary), 18, 2)); });
QString fillColorRoles(QStringView sheet, bool dark);

// A colour as style sheets spell it: "rgba(37, 99, 235, 255)".
QString cssRgba(const QColor& color);

// Runs apply now and again after every theme switch, for as long as the widget lives (once per widget and job).
void followTheme(QWidget& widget, std::function<void()> apply);

} // namespace orvane
