#include "core/pinyin_converter.h"
#include "core/pinyin_matcher.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct SpellCase {
    const char* name;
    QString text;
    QString pinyin;
};

class PinyinSpelling : public ::testing::TestWithParam<SpellCase> {};

TEST_P(PinyinSpelling, SpellsTextAsSearchPinyin)
{
    EXPECT_EQ(PinyinConverter::toPinyin(GetParam().text), GetParam().pinyin);
}

INSTANTIATE_TEST_SUITE_P(Cases, PinyinSpelling, ::testing::Values(
    SpellCase{"SyllablesRunTogether", u"北京"_s, u"beijing"_s},
    SpellCase{"OtherCharactersCopiedInTheirCase", u"QQ 音乐!"_s, u"QQ yinyue!"_s},
    SpellCase{"PhraseReadAsAWhole", u"银行"_s, u"yinhang"_s},
    SpellCase{"FirstReadingOutsidePhrases", u"行"_s, u"xing"_s},
    SpellCase{"LongestPhraseFirst", u"行长"_s, u"hangzhang"_s},
    SpellCase{"TraditionalReadAsSimplified", u"重慶"_s, u"chongqing"_s},
    SpellCase{"UmlautAsV", u"绿女"_s, u"lvnv"_s},
    SpellCase{"CharacterBeyondBasicPlane", u"a\U00020000b"_s, u"aheb"_s},
    SpellCase{"UnknownChineseCharacterBecomesBlank", u"兙\U00020002x"_s, u"  x"_s},
    SpellCase{"Empty", QString(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

struct MatchCase {
    const char* name;
    QString text;
    QString query;
    bool matches;
};

class PinyinMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PinyinMatch, MatchesNameAgainstQuery)
{
    EXPECT_EQ(PinyinMatcher::matchesPinyin(GetParam().text, GetParam().query), GetParam().matches);
    // The same on texts made once, as long lists search them.
    if (!GetParam().query.isEmpty()) {
        EXPECT_EQ(PinyinMatcher::matchesTexts(PinyinMatcher::searchTexts({GetParam().text}),
                                              GetParam().query.toLower().trimmed()),
                  GetParam().matches);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PinyinMatch, ::testing::Values(
    MatchCase{"LatinPartInOtherCaseWithBlanks", u"Visual Studio Code"_s, u"  STUDIO "_s, true},
    MatchCase{"LatinNotContained", u"Visual Studio Code"_s, u"studio coder"_s, false},
    MatchCase{"ChineseByItself", u"微信"_s, u"信"_s, true},
    MatchCase{"RunTogetherPinyin", u"北京"_s, u"BeiJing"_s, true},
    MatchCase{"PinyinSubstring", u"北京"_s, u"eiji"_s, true},
    MatchCase{"SpacedSyllablesDoNotMatch", u"北京"_s, u"bei jing"_s, false},
    MatchCase{"InitialsAloneDoNotMatch", u"北京大学"_s, u"bjdx"_s, false},
    MatchCase{"TraditionalName", u"臺灣銀行"_s, u"taiwanyinhang"_s, true},
    MatchCase{"MixedName", u"QQ音乐"_s, u"qqyinyue"_s, true},
    MatchCase{"BlankQueryMatchesAnyName", u"微信"_s, u"   "_s, true},
    MatchCase{"EmptyQuery", u"微信"_s, QString(), false},
    MatchCase{"EmptyText", QString(), u"a"_s, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PinyinMatcher, AnyFieldMatchesInListOrder)
{
    const QStringList fields{u"chrome.exe"_s, u"谷歌浏览器"_s};
    EXPECT_TRUE(PinyinMatcher::matchesAnyField(fields, u"liulanqi"_s));
    EXPECT_TRUE(PinyinMatcher::matchesAnyField(fields, u"CHROME"_s));
    EXPECT_FALSE(PinyinMatcher::matchesAnyField(fields, u"firefox"_s));
    EXPECT_FALSE(PinyinMatcher::matchesAnyField({}, u"a"_s));
    EXPECT_TRUE(PinyinMatcher::matchesAnyField({}, QString()));
    EXPECT_TRUE(PinyinMatcher::matchesAnyField({QString()}, QString()));
}

} // namespace
} // namespace orvane
