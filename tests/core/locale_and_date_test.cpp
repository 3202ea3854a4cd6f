#include "core/date_format.h"
#include "core/locale_code.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

TEST(ResolveLocaleCode, ChineseInAnyScriptOrRegionIsZhAndEverythingElseEn)
{
    const std::pair<QString, QString> cases[] = {
        {u"zh_CN"_s, u"zh"_s}, {u"zh_TW"_s, u"zh"_s}, {u"zh_HK"_s, u"zh"_s}, {u"zh-Hant"_s, u"zh"_s},
        {u"zh_Hans_SG"_s, u"zh"_s}, {u"zh"_s, u"zh"_s},
        {u"en_US"_s, u"en"_s}, {u"ja_JP"_s, u"en"_s}, {u"de"_s, u"en"_s}, {u"C"_s, u"en"_s},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(resolveLocaleCode(QLocale(name)), expected) << name.toStdString();
}

TEST(ResolveLocaleCode, WithoutLocaleFollowsTheSystemNotTheAppDefault)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString code = resolveLocaleCode();
    QLocale::setDefault(previous);

    EXPECT_EQ(code, resolveLocaleCode(QLocale::system()));
}

TEST(FormatDate, WritesTheDaysOwnFields)
{
    EXPECT_EQ(formatDate(QDate(2026, 1, 1)), u"2026-01-01"_s);
    EXPECT_EQ(formatDate(QDate(2026, 3, 5)), u"2026-03-05"_s);
    EXPECT_EQ(formatDate(QDate(2025, 12, 31)), u"2025-12-31"_s);
    EXPECT_EQ(formatDate(QDate(987, 10, 9)), u"987-10-09"_s);
    EXPECT_EQ(formatDate(QDate()), QString());
}

TEST(FormatDate, DateTimeKeepsItsOwnDayWithoutZoneConversion)
{
    // Late evening far east of UTC and just after midnight in UTC fall on other UTC/local days.
    EXPECT_EQ(formatDate(QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59), QTimeZone(14 * 3600))), u"2026-03-05"_s);
    EXPECT_EQ(formatDate(QDateTime(QDate(2026, 3, 5), QTime(0, 0), QTimeZone::utc())), u"2026-03-05"_s);
    EXPECT_EQ(formatDate(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1))), u"2026-01-01"_s);
}

} // namespace
} // namespace orvane
