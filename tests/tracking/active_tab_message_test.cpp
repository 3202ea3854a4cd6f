#include "tracking/active_tab_message.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvane {
namespace {

struct MessageCase {
    const char* name;
    const char* text;
    const char* url;   // nullptr: ignored
    const char* title; // nullptr: no title
};

void PrintTo(const MessageCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class ActiveTabMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ActiveTabMessage, ReadsOnlyActiveTabReports)
{
    const std::optional<ActiveTabReport> report = parseActiveTabMessage(QString::fromUtf8(GetParam().text));
    if (!GetParam().url) {
        EXPECT_FALSE(report.has_value());
        return;
    }
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->url, QString::fromUtf8(GetParam().url));
    if (GetParam().title) {
        EXPECT_EQ(report->title, QString::fromUtf8(GetParam().title));
    } else {
        EXPECT_FALSE(report->title.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActiveTabMessage,
    ::testing::Values(
        MessageCase{"TypeInAnyCase", R"({"type":"ACTIVETAB","url":"https://a.org/x","title":"A"})", "https://a.org/x",
                    "A"},
        MessageCase{"NoTypeWithUrl", R"({"url":"https://b.org"})", "https://b.org", nullptr},
        MessageCase{"EmptyTitleIsNone", R"({"type":"activeTab","url":"https://c.org","title":""})", "https://c.org",
                    nullptr},
        MessageCase{"QuotedAddress", R"("https://d.org/page")", "https://d.org/page", nullptr},
        MessageCase{"OtherType", R"({"type":"ping","url":"https://a.org"})", nullptr, nullptr},
        MessageCase{"UnquotedAddressIsNotJson", "https://d.org/page", nullptr, nullptr},
        MessageCase{"QuotedNonHttpAddress", R"("ftp://d.org")", nullptr, nullptr},
        MessageCase{"NoUrl", R"({"type":"activeTab","title":"A"})", nullptr, nullptr},
        MessageCase{"UrlNotText", R"({"url":42})", nullptr, nullptr},
        MessageCase{"TitleNotText", R"({"url":"https://a.org","title":7})", nullptr, nullptr},
        MessageCase{"TypeNotText", R"({"type":1,"url":"https://a.org"})", nullptr, nullptr},
        MessageCase{"TwoValues", R"("https://a.org","https://b.org")", nullptr, nullptr},
        MessageCase{"Array", R"(["https://a.org"])", nullptr, nullptr},
        MessageCase{"Empty", "", nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActiveTabMessageBounds, LongTitlesAreCutAndOverlongAddressesIgnored)
{
    using namespace Qt::StringLiterals;
    const QString longTitle(5000, u'x');
    const auto cut = parseActiveTabMessage(uR"({"url":"https://a.org","title":"%1"})"_s.arg(longTitle));
    ASSERT_TRUE(cut && cut->title);
    EXPECT_EQ(cut->title->size(), kMaxTabTitleLength);

    const QString longUrl = u"https://a.org/"_s + QString(kMaxTabUrlLength, u'p');
    EXPECT_FALSE(parseActiveTabMessage(uR"({"url":"%1"})"_s.arg(longUrl)));
    EXPECT_FALSE(parseActiveTabMessage(u"\"%1\""_s.arg(longUrl)));
}

} // namespace
} // namespace orvane
