#include "ui/style/app_theme.h"

#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QStyleFactory>
#include <QTimer>

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// Holds back the style changes (and, for a theme switch, the font changes) that a sheet swap hands every widget,
// on each of which a widget lays itself out again and measures its text again.
// - Removing the old sheet: the new sheet's pass hands every widget its style change.
// - A theme switch: the two themes' sheets differ in colours only (a test holds them to that), so no widget's
//   fonts, sizes or spacing change. Its colours reach it as palette changes, and Qt paints it again. A widget whose
//   font differs all the same afterwards gets its font change, and one made during the switch (by what follows a
//   palette change at once) both changes, as it would have had them outside a switch.
class HeldStyleChanges final : public QObject {
public:
    enum class Held { StyleChanges, StyleAndFontChanges };

    HeldStyleChanges(QApplication& app, Held held) : m_app(app), m_held(held)
    {
        if (held == Held::StyleAndFontChanges) {
            for (QWidget* widget : QApplication::allWidgets())
                m_before.insert(widget, {widget, widget->font()});
        }
        app.installEventFilter(this);
    }
    ~HeldStyleChanges() override
    {
        m_app.removeEventFilter(this);
        if (m_held != Held::StyleAndFontChanges)
            return;
        struct Due {
            QPointer<QWidget> widget;
            bool made;
        };
        QList<Due> due;
        for (QWidget* widget : QApplication::allWidgets()) {
            const auto before = m_before.constFind(widget);
            const bool made = before == m_before.cend() || before->widget != widget; // or made where one ended
            if (made || before->font != widget->font())
                due.append({widget, made});
        }
        for (const Due& d : due) {
            for (const QEvent::Type type : {QEvent::StyleChange, QEvent::FontChange}) {
                if (d.widget && (d.made || type == QEvent::FontChange)) {
                    QEvent changed(type);
                    QCoreApplication::sendEvent(d.widget, &changed);
                }
            }
        }
    }
    HeldStyleChanges(const HeldStyleChanges&) = delete;
    HeldStyleChanges& operator=(const HeldStyleChanges&) = delete;

    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::StyleChange
               || (m_held == Held::StyleAndFontChanges && event->type() == QEvent::FontChange);
    }

private:
    struct Before {
        QPointer<QWidget> widget;
        QFont font;
    };

    QApplication& m_app;
    Held m_held;
    QHash<QWidget*, Before> m_before;
};

} // namespace

void AppTheme::apply(QApplication& app, ThemeMode mode)
{
    apply(app, resolveDark(mode));
}

void AppTheme::apply(QApplication& app, bool dark)
{
    systemPrefersDark(); // remember the platform's choice before it is replaced
    const ThemeColors& colors = ThemeColors::of(dark);
    // Each of these walks every widget: only what changes is set again.
    static QPointer<QStyle> fusion;
    if (!fusion && (fusion = QStyleFactory::create(u"Fusion"_s)))
        QApplication::setStyle(fusion);
    if (QApplication::font() != font())
        QApplication::setFont(font());
    // Made once per theme (and again for a role added since): filling its colour roles takes a few milliseconds.
    struct MadeSheet {
        QString text;
        int rolesAdded = -1;
    };
    static std::array<MadeSheet, 2> sheets;
    const auto madeSheet = [&](bool ofDark) -> const MadeSheet& {
        MadeSheet& made = sheets[ofDark ? 1 : 0];
        if (made.rolesAdded != toneRolesAdded())
            made = {styleSheet(ThemeColors::of(ofDark)), toneRolesAdded()};
        return made;
    };
    const QString& sheet = madeSheet(dark).text;
    if (sheet == app.styleSheet()) {
        QApplication::setPalette(palette(colors));
        return;
    }
    // A theme switch swaps the two themes' sheets, which differ in colours only.
    const bool themeSwitch = !app.styleSheet().isEmpty() && app.styleSheet() == madeSheet(!dark).text;
    std::optional<HeldStyleChanges> heldThroughout;
    if (themeSwitch)
        heldThroughout.emplace(app, HeldStyleChanges::Held::StyleAndFontChanges);
    // Qt repolishes an application whose sheet is replaced widget by widget and again under each of its ancestors,
    // which grows with the depth of the widget tree; removing the sheet and setting the new one polishes every
    // widget once. The removal unpolishes every widget, giving it back the palette it had before the sheet: the new
    // sheet keeps that palette as the widget's own and gives it back at each later unpolish (a style property set
    // again), so a widget left unpolished would keep the old sheet's colours of rules it no longer matches.
    if (!app.styleSheet().isEmpty()) {
        const HeldStyleChanges held(app, HeldStyleChanges::Held::StyleChanges);
        app.setStyleSheet(QString());
    }
    QApplication::setPalette(palette(colors));
    app.setStyleSheet(sheet);
}

void AppTheme::refreshLater()
{
    static bool pending = false;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (pending || !app || app->styleSheet().isEmpty()) // with no sheet in force, the next one made has the role
        return;
    pending = true;
    QTimer::singleShot(0, app, [app] {
        pending = false;
        apply(*app, themeIsDark());
    });
}

bool AppTheme::systemPrefersDark()
{
    static const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    return dark;
}

QPalette AppTheme::palette(const ThemeColors& c)
{
    QPalette p;
    p.setColor(QPalette::Window, c.pageBackground);
    p.setColor(QPalette::WindowText, c.onSurface);
    p.setColor(QPalette::Base, c.surface);
    p.setColor(QPalette::AlternateBase, c.surfaceContainer);
    p.setColor(QPalette::Text, c.onSurface);
    p.setColor(QPalette::Button, c.surfaceContainer);
    p.setColor(QPalette::ButtonText, c.onSurface);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::Mid, c.divider);
    p.setColor(QPalette::Midlight, c.divider);
    p.setColor(QPalette::PlaceholderText, c.onSurfaceVariant);
    p.setColor(QPalette::ToolTipBase, c.surfaceContainer);
    p.setColor(QPalette::ToolTipText, c.onSurface);
    p.setColor(QPalette::BrightText, c.error);
    p.setColor(QPalette::Disabled, QPalette::Text, withOpacity(c.onSurface, 0.38));
    p.setColor(QPalette::Disabled, QPalette::WindowText, withOpacity(c.onSurface, 0.38));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, withOpacity(c.onSurface, 0.38));
    return p;
}

QFont AppTheme::font()
{
    QFont font;
    font.setFamilies({u"Microsoft YaHei"_s, u"WenQuanYi Micro Hei"_s,
                      u"Noto Sans CJK SC"_s, u"DejaVu Sans"_s});
    font.setPixelSize(14);
    return font;
}

QString AppTheme::styleSheet(const ThemeColors& c)
{
    const QString primary = cssRgba(c.primary);
    const QString indicator = cssRgba(withOpacity(c.primary, 0.15));
    const QString hover = cssRgba(withOpacity(c.onSurface, 0.06));
    const QString muted = cssRgba(c.onSurfaceVariant);
    QString qss;
    qss += u"QToolTip { background-color: %1; color: %2; border: 1px solid %3; padding: 4px 8px; }\n"_s.arg(
        cssRgba(c.surfaceContainer), cssRgba(c.onSurface), cssRgba(c.divider));
    qss += u"#navigationRail { background-color: %1; }\n"_s.arg(cssRgba(c.surfaceContainer));
    qss += u"#navigationRail QToolButton { border: none; border-radius: 12px; background: transparent; }\n"
            "#navigationRail QToolButton:hover:!checked { background-color: %1; }\n"
            "#navigationRail QToolButton:checked { background-color: %2; }\n"_s
               .arg(hover, indicator);
    qss += u"#bottomNavigationBar { background-color: %1; border-top: 1px solid %2; }\n"
           "#bottomNavigationBar QToolButton { border: none; background: transparent; color: %3;"
           " font-size: 12px; padding: 4px 0px; }\n"
           "#bottomNavigationBar QToolButton:checked { color: %4; font-weight: 600; }\n"_s.arg(
               cssRgba(c.surfaceContainer), cssRgba(c.divider), muted, primary);
    qss += u"#verticalDivider { background-color: %1; border: none; }\n"_s.arg(cssRgba(c.divider));
    qss += u"QDialog { background-color: %1; }\n"_s.arg(cssRgba(c.surface));
    qss += u"QPushButton[buttonStyle=\"filled\"] { background-color: %1; color: %2; border: none;"
           " border-radius: 18px; padding: 8px 24px; font-weight: 600; }\n"
           "QPushButton[buttonStyle=\"filled\"]:hover { background-color: %3; }\n"_s.arg(
               primary, cssRgba(c.onPrimary), cssRgba(c.primary.lighter(112)));
    qss += u"QPushButton[buttonStyle=\"text\"] { background: transparent; color: %1; border: none;"
           " border-radius: 18px; padding: 8px 12px; font-weight: 600; }\n"
           "QPushButton[buttonStyle=\"text\"]:hover { background-color: %2; }\n"_s.arg(
               primary, cssRgba(withOpacity(c.primary, 0.08)));
    // Check boxes and radio buttons: an outline that stands out from every surface of the theme, filled with the
    // accent once chosen.
    qss += u"QCheckBox::indicator, QRadioButton::indicator { width: 16px; height: 16px; border: 1.5px solid %1;"
           " background: transparent; }\n"
           "QCheckBox::indicator { border-radius: 3px; }\n"
           "QRadioButton::indicator { border-radius: 9px; }\n"
           "QCheckBox::indicator:checked { background-color: %2; border-color: %2;"
           " image: url(:/orvane/ui/check_mark.svg); }\n"
           "QRadioButton::indicator:checked { border-color: %2; background-color: qradialgradient(cx: 0.5, cy: 0.5,"
           " radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 %2, stop: 0.5 %2, stop: 0.6 transparent); }\n"
           "QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { border-color: %3; }\n"
           "QCheckBox::indicator:checked:disabled { background-color: %3; }\n"_s.arg(
               cssRgba(withOpacity(c.onSurfaceVariant, 0.8)), primary, cssRgba(withOpacity(c.onSurface, 0.3)));
    // The looks of the pages' pieces, by object name and style property, in colour roles; then the tones and the
    // text styles that any widget can be given.
    QFile pieces(u":/orvane/ui/app.qss"_s);
    if (pieces.open(QIODevice::ReadOnly))
        qss += fillColorRoles(QString::fromUtf8(pieces.readAll()) + toneStyleSheet(), c.isDark);
    qss += typographyStyleSheet();
    return qss;
}

} // namespace orvane
