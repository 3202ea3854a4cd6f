#include "ui/pages/auth/entry_style.h"

#include "ui/style/theme_colors.h"

#include <QToolButton>
#include <QWidget>

namespace orvane {
namespace {

QString rgba(QColor color, double opacity = 1.0)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(QString::number(color.red()), QString::number(color.green()), QString::number(color.blue()),
             QString::number(color.alpha()));
}

} // namespace

bool EntryStyle::isDark(const QWidget& widget)
{
    return widget.palette().color(QPalette::Window).lightness() < 128;
}

QToolButton* EntryStyle::makeBackArrow(QWidget* parent)
{
    auto* arrow = new QToolButton(parent);
    arrow->setText(QStringLiteral("\u2190"));
    arrow->setProperty("buttonStyle", QStringLiteral("back"));
    arrow->setFixedSize(40, 40);
    arrow->setCursor(Qt::PointingHandCursor);
    return arrow;
}

void EntryStyle::apply(QWidget& page)
{
    const ThemeColors& c = ThemeColors::of(isDark(page));
    QString qss;
    qss += QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 10px 12px;"
                          " background-color: %2; color: %3; }\n"
                          "QLineEdit:focus { border: 1.5px solid %4; }\n")
               .arg(rgba(c.outline, 0.7), rgba(c.surface), rgba(c.onSurface),
                    rgba(c.primary));
    qss += QStringLiteral("QPushButton[buttonStyle=\"outlined\"] { background: transparent; color: %1;"
                          " border: 1px solid %2; border-radius: 8px; padding: 8px 24px; font-weight: 600; }\n"
                          "QPushButton[buttonStyle=\"outlined\"]:hover { background-color: %3; }\n"
                          "QPushButton[buttonStyle=\"outlined\"]:disabled { color: %4; border-color: %4; }\n")
               .arg(rgba(c.primary), rgba(c.primary, 0.6), rgba(c.primary, 0.08), rgba(c.onSurface, 0.38));
    qss += QStringLiteral("QPushButton[buttonStyle=\"filled\"] { border-radius: 8px; }\n"
                          "QPushButton[buttonStyle=\"filled\"]:disabled { background-color: %1; color: %2; }\n")
               .arg(rgba(c.primary, 0.5), rgba(c.onPrimary, 0.8));
    qss += QStringLiteral("QCheckBox::indicator { width: 16px; height: 16px; border: 1.5px solid %1; border-radius: 3px;"
                          " background: transparent; }\n"
                          "QCheckBox::indicator:checked { background-color: %2; border-color: %2; }\n")
               .arg(rgba(c.onSurfaceVariant.isValid() ? c.onSurfaceVariant : c.onSurface, 0.8), rgba(c.primary));
    qss += QStringLiteral("QLabel[textStyle=\"error\"] { color: %1; }\n").arg(rgba(c.error));
    qss += QStringLiteral("QLabel[textStyle=\"pageTitle\"] { color: %1; font-size: 17pt; font-weight: 600; }\n")
               .arg(rgba(c.onSurface));
    qss += QStringLiteral("QLabel[textStyle=\"heading\"] { color: %1; font-size: 24px; font-weight: 700; }\n")
               .arg(rgba(c.onSurface));
    qss += QStringLiteral("QLabel[textStyle=\"fieldLabel\"] { color: %1; font-size: 13px; }\n")
               .arg(rgba(c.onSurfaceVariant));
    qss += QStringLiteral("QToolButton[buttonStyle=\"back\"] { border: none; border-radius: 20px; font-size: 20px;"
                          " color: %1; }\n"
                          "QToolButton[buttonStyle=\"back\"]:hover { background-color: %2; }\n")
               .arg(rgba(c.onSurface), rgba(c.onSurface, 0.06));
    page.setStyleSheet(qss);
}

} // namespace orvane
