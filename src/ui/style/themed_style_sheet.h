#pragma once

#include <QString>
#include <QStringView>

#include <functional>

class QColor;
class QWidget;

namespace orvane {

// Style sheets that name colour roles instead of colours, refilled when the theme changes: "$(role)" becomes the
// role's colour, "$(role/0.35)" the same at 35 % opacity (role names as in colorRoleNamed, hues as in hueNamed).
//
//     setThemedStyleSheet(*label, u"QLabel { color: $(text-secondary); }"_s);
//     followTheme(*icon, [icon] { icon->setPixmap(renderIcon(IconName::Sync, themeColor(ColorRole::TextSecondary), 18, 2)); });
QString fillColorRoles(QStringView sheet, bool dark);

// A colour as style sheets spell it: "rgba(37, 99, 235, 255)".
QString cssRgba(const QColor& color);

// Sets the filled sheet now and again after every theme switch; the widget itself stays, with its state. A
// later call replaces the sheet.
void setThemedStyleSheet(QWidget& widget, const QString& sheet);

// Runs apply now and again after every theme switch, for as long as the widget lives (once per widget and job).
void followTheme(QWidget& widget, std::function<void()> apply);

} // namespace orvane
