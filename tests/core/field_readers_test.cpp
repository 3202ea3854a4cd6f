#include "core/records/field_readers.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace orvane {
namespace {

struct IntegerCase {
    const char* name;
    QVariant value;
    std::optional<qint64> expected;
};

class FieldIntegerReader : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(FieldIntegerReader, ReadsOnlyValuesWithAnExactIntegerValue)
{
    EXPECT_EQ(fields::integer(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldIntegerReader, ::testing::Values(
    IntegerCase{"integer", QVariant(qint64(42)), 42},
    IntegerCase{"whole_double", QVariant(60.0), 60},
    IntegerCase{"fraction", QVariant(1.5), std::nullopt},
    IntegerCase{"huge_double", QVariant(1e308), std::nullopt},
    IntegerCase{"just_above_range", QVariant(9223372036854775808.0), std::nullopt},
    IntegerCase{"lowest", QVariant(-9223372036854775808.0), std::numeric_limits<qint64>::min()},
    IntegerCase{"infinity", QVariant(std::numeric_limits<double>::infinity()), std::nullopt},
    IntegerCase{"text", QVariant(QStringLiteral(" 17 ")), 17},
    IntegerCase{"null", QVariant(), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
