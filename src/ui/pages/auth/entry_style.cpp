#include "ui/pages/auth/entry_style.h"

#include "ui/pages/auth/auth_texts.h"
#include "ui/style/theme_colors.h"

#include <QEvent>
#include <QToolButton>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

QString rgba(QColor color, double opacity = 1.0)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return u"rgba(%1, %2, %3, %4)"_s
        .arg(QString::number(color.red()), QString::number(color.green()), QString::number(color.blue()),
             QString::number(color.alpha()));
}

// Shows an arrow; screen readers and the tooltip call it "Back" in the current language.
class BackArrow final : public QToolButton {
public:
    explicit BackArrow(QWidget* parent) : QToolButton(parent) { name(); }

protected:
    void changeEvent(QEvent* event) override
    {
        QToolButton::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            name();
    }

private:
    void name()
    {
        setAccessibleName(t(authtext::kBack));
        setToolTip(t(authtext::kBack));
    }
};

} // namespace

bool EntryStyle::isDark(const QWidget& widget)
{
    return widget.palette().color(QPalette::Window).lightness() < 128;
}

QToolButton* EntryStyle::makeBackArrow(QWidget* parent)
{
    auto* arrow = new BackArrow(parent);
    arrow->setText(u"\u2190"_s);
    arrow->setProperty("buttonStyle", u"back"_s);
    arrow->setFixedSize(40, 40);
    arrow->setCursor(Qt::PointingHandCursor);
    return arrow;
}

void EntryStyle::apply(QWidget& page)
{
    const ThemeColors& c = ThemeColors::of(isDark(page));
    QString qss;
    qss += u"QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 10px 12px;"
            " background-color: %2; color: %3; }\n"
            "QLineEdit:focus { border: 1.5px solid %4; }\n"_s
               .arg(rgba(c.outline, 0.7), rgba(c.surface), rgba(c.onSurface),
                    rgba(c.primary));
    qss += u"QPushButton[buttonStyle=\"outlined\"] { background: transparent; color: %1;"
            " border: 1px solid %2; border-radius: 8px; padding: 8px 24px; font-weight: 600; }\n"
            "QPushButton[buttonStyle=\"outlined\"]:hover { background-color: %3; }\n"
            "QPushButton[buttonStyle=\"outlined\"]:disabled { color: %4; border-color: %4; }\n"_s
               .arg(rgba(c.primary), rgba(c.primary, 0.6), rgba(c.primary, 0.08), rgba(c.onSurface, 0.38));
    qss += u"QPushButton[buttonStyle=\"filled\"] { border-radius: 8px; }\n"
            "QPushButton[buttonStyle=\"filled\"]:disabled { background-color: %1; color: %2; }\n"_s
               .arg(rgba(c.primary, 0.5), rgba(c.onPrimary, 0.8));
    qss += u"QCheckBox::indicator { width: 16px; height: 16px; border: 1.5px solid %1; border-radius: 3px;"
            " background: transparent; }\n"
            "QCheckBox::indicator:checked { background-color: %2; border-color: %2; }\n"_s
               .arg(rgba(c.onSurfaceVariant.isValid() ? c.onSurfaceVariant : c.onSurface, 0.8), rgba(c.primary));
    qss += u"QLabel[textStyle=\"error\"] { color: %1; }\n"_s.arg(rgba(c.error));
    qss += u"QLabel[textStyle=\"pageTitle\"] { color: %1; font-size: 17pt; font-weight: 600; }\n"_s
               .arg(rgba(c.onSurface));
    qss += u"QLabel[textStyle=\"heading\"] { color: %1; font-size: 24px; font-weight: 700; }\n"_s
               .arg(rgba(c.onSurface));
    qss += u"QLabel[textStyle=\"fieldLabel\"] { color: %1; font-size: 13px; }\n"_s
               .arg(rgba(c.onSurfaceVariant));
    qss += u"QToolButton[buttonStyle=\"back\"] { border: none; border-radius: 20px; font-size: 20px;"
            " color: %1; }\n"
            "QToolButton[buttonStyle=\"back\"]:hover { background-color: %2; }\n"_s
               .arg(rgba(c.onSurface), rgba(c.onSurface, 0.06));
    page.setStyleSheet(qss);
}

} // namespace orvane
