#include "ui/style/app_theme.h"
#include "ui/style/contrast.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct RoleCase {
    ColorRole role;
    QRgb light;
    QRgb dark;
};

class RoleColours : public ::testing::TestWithParam<RoleCase> {};

TEST_P(RoleColours, GiveTheColoursThePagesShowedBefore)
{
    const RoleCase& c = GetParam();
    EXPECT_EQ(themeColor(c.role, false).rgba(), c.light) << colorRoleName(c.role).toString().toStdString();
    EXPECT_EQ(themeColor(c.role, true).rgba(), c.dark) << colorRoleName(c.role).toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoleColours,
    ::testing::Values(RoleCase{ColorRole::Accent, 0xFF2563EB, 0xFF2563EB},
                      RoleCase{ColorRole::OnAccent, 0xFFFFFFFF, 0xFFFFFFFF},
                      RoleCase{ColorRole::Danger, 0xFFDC2626, 0xFFDC2626},
                      RoleCase{ColorRole::Error, 0xFFBA1A1A, 0xFFCF6679},
                      RoleCase{ColorRole::OnError, 0xFFFFFFFF, 0xFF000000},
                      RoleCase{ColorRole::Surface, 0xFFFFFFFF, 0xFF1E1E1E},
                      RoleCase{ColorRole::SurfaceRaised, 0xFFFFFFFF, 0xFF2D2D2D},
                      RoleCase{ColorRole::Card, 0xFFFFFFFF, 0xFF252526},
                      RoleCase{ColorRole::CardRaised, 0xFFFFFFFF, 0xFF2A2A2A},
                      RoleCase{ColorRole::UnreadFill, 0xFFF0F7FF, 0xFF2A3A3A},
                      RoleCase{ColorRole::Ink, 0xFF000000, 0xFFFFFFFF},
                      RoleCase{ColorRole::TextPrimary, 0xFF1A1B20, 0xFFFFFFFF},
                      RoleCase{ColorRole::TextStrong, 0xDD000000, 0xFFFFFFFF},
                      RoleCase{ColorRole::TextSecondary, 0xFF6B7280, 0xFF9CA3AF},
                      RoleCase{ColorRole::Divider, 0xFFE5E5E5, 0xFF333333},
                      RoleCase{ColorRole::ControlBorder, 0xFFE5E7EB, 0xFF4B5563},
                      RoleCase{ColorRole::CaptionHover, 0x0F000000, 0x1AFFFFFF},
                      RoleCase{ColorRole::Scrim, 0x80000000, 0x80000000}));

// The ring round the control that has the keys stands out (3:1) from every surface it is drawn on, in both themes.
TEST(FocusRingColour, StandsOutFromEverySurfaceOfTheTheme)
{
    for (const bool dark : {false, true}) {
        for (const ColorRole surface : {ColorRole::Page, ColorRole::Surface, ColorRole::SurfaceContainer,
                                        ColorRole::Card, ColorRole::AppBar, ColorRole::SurfaceRaised}) {
            EXPECT_GE(contrastRatio(themeColor(ColorRole::FocusRing, dark), themeColor(surface, dark)), 3.0)
                << (dark ? "dark " : "light ") << colorRoleName(surface).toString().toStdString();
        }
    }
}

TEST(ColorRoleNames, EveryRoleHasOneNameThatLeadsBackToIt)
{
    QStringList seen;
    for (int i = 0; i <= int(ColorRole::Last); ++i) {
        const auto role = ColorRole(i);
        const QString name = colorRoleName(role).toString();
        EXPECT_FALSE(name.isEmpty()) << "role " << i << " has no name";
        EXPECT_EQ(colorRoleNamed(name), role) << name.toStdString();
        EXPECT_FALSE(seen.contains(name)) << name.toStdString() << " names two roles";
        seen.append(name);
    }
    EXPECT_EQ(colorRoleNamed(u"no-such-role"), std::nullopt);
}

TEST(FillColorRoles, PutsEachRolesColourOfTheModeWithItsOpacityInPlace)
{
    const QString sheet = u"QLabel { color: $(text-secondary); border: 1px solid $(accent/0.6); }"_s;
    EXPECT_EQ(fillColorRoles(sheet, false),
              u"QLabel { color: rgba(107, 114, 128, 255); border: 1px solid rgba(37, 99, 235, 153); }"_s);
    EXPECT_EQ(fillColorRoles(sheet, true),
              u"QLabel { color: rgba(156, 163, 175, 255); border: 1px solid rgba(37, 99, 235, 153); }"_s);
    EXPECT_EQ(fillColorRoles(u"a: $(caption-hover/0.5)"_s, true), u"a: rgba(255, 255, 255, 13)"_s)
        << "the opacity multiplies the role's own";
    EXPECT_EQ(fillColorRoles(u"no roles: $5 (x)"_s, false), u"no roles: $5 (x)"_s);
}

// Paints itself in a role's colour at paint time, as the kit's painted widgets do.
class RolePainted final : public QWidget {
public:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), themeColor(ColorRole::SurfaceRaised)); }
};

class ThemeSwitch : public ::testing::Test {
protected:
    void SetUp() override { AppTheme::apply(*qApp, false); }
    void TearDown() override { AppTheme::apply(*qApp, false); }
};

TEST_F(ThemeSwitch, WidgetsTakeTheNewColoursInPlaceAndKeepTheirState)
{
    QWidget window;
    window.resize(240, 120);
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* panel = new QWidget(&window);
    auto* painted = new RolePainted;
    panel->setObjectName(u"panel"_s);
    panel->setFixedHeight(20);
    painted->setFixedHeight(20);
    layout->addWidget(field);
    layout->addWidget(panel);
    layout->addWidget(painted);
    followTheme(*panel, [panel] {
        panel->setStyleSheet(u"#panel { background-color: %1; }"_s.arg(cssRgba(themeColor(ColorRole::TextSecondary))));
    });
    QColor followed;
    followTheme(*field, [&followed] { followed = themeColor(ColorRole::TextSecondary); });
    window.show();
    field->setFocus();
    field->setText(u"half-typed"_s);
    field->setCursorPosition(4);
    field->setSelection(2, 3);

    for (const bool dark : {true, false, true}) {
        AppTheme::apply(*qApp, dark);
        QApplication::processEvents();
        const QRgb secondary = themeColor(ColorRole::TextSecondary, dark).rgb();
        EXPECT_EQ(panel->grab().toImage().pixel(5, 5), secondary) << (dark ? "dark" : "light");
        EXPECT_EQ(painted->grab().toImage().pixel(5, 5), themeColor(ColorRole::SurfaceRaised, dark).rgb());
        EXPECT_EQ(followed.rgb(), secondary);
        EXPECT_EQ(field->text(), u"half-typed"_s);
        EXPECT_EQ(field->selectionStart(), 2);
        EXPECT_EQ(field->selectedText(), u"lf-"_s);
        EXPECT_TRUE(field->hasFocus());
    }
}

TEST_F(ThemeSwitch, AWidgetHiddenDuringTheSwitchTakesTheNewColoursWhenShown)
{
    QWidget panel;
    panel.setObjectName(u"panel"_s);
    panel.resize(20, 20);
    QColor followed;
    followTheme(panel, [&followed] { followed = themeColor(ColorRole::Surface); });
    AppTheme::apply(*qApp, true);
    panel.show();
    EXPECT_EQ(followed, themeColor(ColorRole::Surface, true));
}

} // namespace
} // namespace orvane
