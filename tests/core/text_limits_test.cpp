#include "core/text_limits.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

TEST(TextLimits, CutsAtTheLimitButNeverInsideACharacter)
{
    EXPECT_EQ(text_limits::cut(u"abc"_s, 5), u"abc"_s);
    EXPECT_EQ(text_limits::cut(u"abcdef"_s, 3), u"abc"_s);
    const QString emoji = u"ab\U0001F600"_s; // a surrogate pair at positions 2 and 3
    EXPECT_EQ(text_limits::cut(emoji, 3), u"ab"_s);
    EXPECT_EQ(text_limits::cut(emoji, 4), emoji);
}

TEST(TextLimits, FreeTextColumnsHoldMoreThanNames)
{
    EXPECT_EQ(text_limits::forColumn(u"title"_s), text_limits::kShort);
    EXPECT_EQ(text_limits::forColumn(u"description"_s), text_limits::kLong);
    EXPECT_EQ(text_limits::boundedValue(u"title"_s, 42).toInt(), 42);
    EXPECT_EQ(text_limits::quotedName(QString(500, u'x')).size(), text_limits::kQuotedName + 1);
}

} // namespace
} // namespace orvane
