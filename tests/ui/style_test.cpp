#include "ui/style/app_style.h"
#include "ui/style/contrast.h"
#include "ui/style/layout_scale.h"
#include "ui/style/theme_roles.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct ScaleCase {
    double width;
    double value;
    std::optional<double> min;
    std::optional<double> max;
    double expected;
};

class LayoutScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(LayoutScaling, ScalesFrom800PixelsOn)
{
    const ScaleCase& c = GetParam();
    EXPECT_DOUBLE_EQ(LayoutScale(c.width).scale(c.value, c.min, c.max), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutScaling,
                         ::testing::Values(ScaleCase{799, 56, 50, 64, 56},   // narrow: bounds not applied
                                           ScaleCase{799, 20, 50, 64, 20},
                                           ScaleCase{800, 56, 50, 64, 50},   // 31.1 clamped up
                                           ScaleCase{1440, 56, 50, 64, 56},
                                           ScaleCase{2560, 56, 50, 64, 64},  // 99.6 clamped down
                                           ScaleCase{2880, 24, std::nullopt, std::nullopt, 48}));

TEST(CategoryColour, SumOfCodeUnitsPicksThePaletteEntry)
{
    EXPECT_EQ(AppStyle::getColorForCategory(QString()).rgba(), 0xFF9E9E9Eu);
    EXPECT_EQ(AppStyle::getColorForCategory(u"a"_s).rgba(), 0xFFF59E0Bu);   // 97 % 8 = 1
    EXPECT_EQ(AppStyle::getColorForCategory(u"ab"_s).rgba(), 0xFFEC4899u);  // 195 % 8 = 3
    EXPECT_EQ(AppStyle::getColorForCategory(u"工作"_s).rgba(), 0xFFF59E0Bu); // 44353 % 8 = 1
}

TEST(Contrast, RatiosOfKnownPairs)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x2563EB), QColor(0x2563EB)), 1.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x767676), Qt::white), 4.54, 0.01); // the lightest grey that reads on white
    EXPECT_EQ(composite(QColor::fromRgba(0x80FFFFFF), Qt::black).rgb(), QColor(0x808080).rgb());
}

struct TintCase {
    const char* name;
    QRgb color;
    std::optional<ColorRole> role = {}; // a colour of the theme in place of the fixed one
};

class TintedText : public ::testing::TestWithParam<TintCase> {};

// A chip's or a pill's text on its wash over every surface it stands on, in both themes.
TEST_P(TintedText, ReadsOnItsWashInBothThemes)
{
    for (const bool dark : {false, true}) {
        const QColor color = GetParam().role ? themeColor(*GetParam().role, dark) : QColor::fromRgba(GetParam().color);
        const QColor text = tintText(color, dark);
        EXPECT_EQ(text.alpha(), 255);
        for (ColorRole under : {ColorRole::Page, ColorRole::Card, ColorRole::SurfaceContainer, ColorRole::CardRaised}) {
            const QColor wash = composite(washOf(color), themeColor(under, dark));
            EXPECT_GE(contrastRatio(text, wash), kReadableContrast)
                << (dark ? "dark on " : "light on ") << colorRoleName(under).toString().toStdString() << ": "
                << text.name().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TintedText,
                         ::testing::Values(TintCase{"default_grey", 0xFF9CA3AF}, TintCase{"unreadable_grey", 0x809E9E9E},
                                           TintCase{"work_blue", 0xFF2563EB}, TintCase{"purple", 0xFF8B5CF6},
                                           TintCase{"orange", 0xFFF97316}, TintCase{"green", 0xFF22C55E},
                                           TintCase{"teal", 0xFF14B8A6}, TintCase{"pink", 0xFFEC4899},
                                           TintCase{"yellow", 0xFFFFEB3B}, TintCase{"black", 0xFF000000},
                                           TintCase{"white", 0xFFFFFFFF},
                                           // pills: task statuses, counts and badges, the usage types' fallback
                                           TintCase{"accent", 0, ColorRole::Accent},
                                           TintCase{"running", 0, ColorRole::Info},
                                           TintCase{"paused", 0, ColorRole::Warning},
                                           TintCase{"completed", 0, ColorRole::SuccessBright},
                                           TintCase{"to_do", 0, ColorRole::Neutral500},
                                           TintCase{"attention", 0, ColorRole::Attention}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TintText, KeepsAColourThatReadsAndTheHueOfOneThatDoesNot)
{
    EXPECT_EQ(tintText(QColor(0x1E3A8A), false).rgb(), QColor(0x1E3A8A).rgb());
    EXPECT_EQ(tintText(QColor(0xE5E7EB), true).rgb(), QColor(0xE5E7EB).rgb());
    const QColor blue(0x2563EB);
    for (const bool dark : {false, true}) {
        const QColor text = tintText(blue, dark);
        EXPECT_NEAR(text.hslHue(), blue.hslHue(), 2) << text.name().toStdString();
        EXPECT_EQ(text.lightness() > blue.lightness(), dark) << text.name().toStdString();
    }
}

} // namespace
} // namespace orvane
