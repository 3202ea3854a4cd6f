#include "ui/text/language.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct LanguageCase {
    const char* name;
    const char* overrideCode;
    QStringList system;
    Language expected;
};

class ActiveLanguageRule : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ActiveLanguageRule, PicksChineseOrEnglish)
{
    const LanguageCase& c = GetParam();
    EXPECT_EQ(resolveLanguage(QString::fromUtf8(c.overrideCode), c.system), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActiveLanguageRule,
    ::testing::Values(
        LanguageCase{"system_japanese_gives_english", "", {"ja-JP"}, Language::English},
        LanguageCase{"system_traditional_chinese", "", {"zh-Hant-TW"}, Language::Chinese},
        LanguageCase{"first_supported_system_language_wins", "", {"ja-JP", "zh-CN", "en-US"}, Language::Chinese},
        LanguageCase{"english_before_chinese", "", {"en-GB", "zh-CN"}, Language::English},
        LanguageCase{"no_system_language", "", {}, Language::English},
        LanguageCase{"override_zh_beats_system", "zh", {"ja-JP"}, Language::Chinese},
        LanguageCase{"override_zh_region", "zh_TW", {"en-US"}, Language::Chinese},
        LanguageCase{"unsupported_override_gives_english", "ja", {"zh-CN"}, Language::English},
        LanguageCase{"override_en_beats_chinese_system", "en", {"zh-CN"}, Language::English}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
