#include "ui/style/app_style.h"
#include "ui/style/layout_scale.h"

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

} // namespace
} // namespace orvane
