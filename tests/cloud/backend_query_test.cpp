#include "cloud/backend/query.h"

#include <QDateTime>
#include <QStringList>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvane {
namespace {

// The query items as the server decodes them.
QList<std::pair<QString, QString>> decodedItems(const Query& query)
{
    return QUrlQuery(query.toQueryString()).queryItems(QUrl::FullyDecoded);
}

// Reads a list of double-quoted values the way the server does: "a","b\"c" -> a, b"c.
QStringList parseQuotedList(const QString& text)
{
    QStringList values;
    qsizetype i = 0;
    while (i < text.size()) {
        EXPECT_EQ(text.at(i), u'"') << text.toStdString();
        QString value;
        for (++i; i < text.size() && text.at(i) != u'"'; ++i) {
            if (text.at(i) == u'\\')
                ++i;
            value += text.at(i);
        }
        values << value;
        i += 2; // closing quote and comma
    }
    return values;
}

const QStringList kHostileValues{
    QStringLiteral("plain"),
    QStringLiteral("a&user_id=eq.someone-else"),
    QStringLiteral("x,y).or=(id.neq.0"),
    QStringLiteral("say \"hi\""),
    QStringLiteral("back\\slash\\"),
    QStringLiteral("\\\",\"injected"),
    QStringLiteral("100% + #frag ?q=1"),
    QStringLiteral("  spaced  "),
    QStringLiteral("微信.exe"),
    QStringLiteral("%26%3D"),
};

TEST(BackendQuery, ScalarFiltersCarryEachValueLiterally)
{
    for (const QString& value : kHostileValues) {
        const auto items = decodedItems(Query{}.eq(QStringLiteral("key"), value).neq(QStringLiteral("title"), value));
        ASSERT_EQ(items.size(), 2) << value.toStdString();
        EXPECT_EQ(items[0], std::make_pair(QStringLiteral("key"), QStringLiteral("eq.") + value));
        EXPECT_EQ(items[1], std::make_pair(QStringLiteral("title"), QStringLiteral("neq.") + value));
    }
}

TEST(BackendQuery, InListQuotesAndEscapesEveryValue)
{
    const auto items = decodedItems(Query{}.in(QStringLiteral("key"), QVariantList(kHostileValues.begin(),
                                                                                   kHostileValues.end())));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].first, u"key");
    const QString value = items[0].second;
    ASSERT_TRUE(value.startsWith(u"in.(") && value.endsWith(u")")) << value.toStdString();
    EXPECT_EQ(parseQuotedList(value.mid(4, value.size() - 5)), kHostileValues);
}

TEST(BackendQuery, OrGroupQuotesValuesAndKeepsLiterals)
{
    const QString hostile = QStringLiteral("2024-05-01T00:00:00.000Z\"),user_id.neq.(\\");
    const auto items = decodedItems(Query{}.anyOf({Condition::is(QStringLiteral("starts_at"), Condition::IsValue::Null),
                                                   Condition::lte(QStringLiteral("starts_at"), hostile)}));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].first, u"or");
    EXPECT_EQ(items[0].second, QStringLiteral("(starts_at.is.null,starts_at.lte.") + Query::quoted(hostile)
                                   + QStringLiteral(")"));
    EXPECT_EQ(parseQuotedList(Query::quoted(hostile)), QStringList{hostile});
}

TEST(BackendQuery, WritesValuesOrderAndPagingAsTheServerReadsThem)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1714521600123, Qt::UTC);
    const Query query = Query{}
                            .select(QStringLiteral("id, server_updated_at"))
                            .eq(QStringLiteral("user_id"), QStringLiteral("u1"))
                            .gt(QStringLiteral("server_updated_at"), qint64(1714521600123))
                            .eq(QStringLiteral("is_deleted"), true)
                            .lte(QStringLiteral("ratio"), 1.5)
                            .gte(QStringLiteral("starts_at"), at)
                            .is(QStringLiteral("is_global"), Condition::IsValue::False)
                            .ilike(QStringLiteral("title"), QStringLiteral("*mail*"))
                            .order(QStringLiteral("server_updated_at"), false, Query::Nulls::Last)
                            .order(QStringLiteral("id"))
                            .limit(500)
                            .offset(1000);
    const QList<std::pair<QString, QString>> expected{
        {QStringLiteral("select"), QStringLiteral("id,server_updated_at")},
        {QStringLiteral("user_id"), QStringLiteral("eq.u1")},
        {QStringLiteral("server_updated_at"), QStringLiteral("gt.1714521600123")},
        {QStringLiteral("is_deleted"), QStringLiteral("eq.true")},
        {QStringLiteral("ratio"), QStringLiteral("lte.1.5")},
        {QStringLiteral("starts_at"), QStringLiteral("gte.2024-05-01T00:00:00.123Z")},
        {QStringLiteral("is_global"), QStringLiteral("is.false")},
        {QStringLiteral("title"), QStringLiteral("ilike.*mail*")},
        {QStringLiteral("order"), QStringLiteral("server_updated_at.desc.nullslast,id.asc")},
        {QStringLiteral("limit"), QStringLiteral("500")},
        {QStringLiteral("offset"), QStringLiteral("1000")},
    };
    EXPECT_EQ(decodedItems(query), expected);
}

TEST(BackendQuery, RefusesNamesAndValuesThatCouldChangeTheRequest)
{
    EXPECT_THROW(Query{}.eq(QStringLiteral("user_id=eq.x&id"), 1), std::invalid_argument);
    EXPECT_THROW(Query{}.eq(QStringLiteral("a.b"), 1), std::invalid_argument);
    EXPECT_THROW(Query{}.select(QStringLiteral("id,owner(*)")), std::invalid_argument);
    EXPECT_THROW(Query{}.order(QStringLiteral("id desc")), std::invalid_argument);
    EXPECT_THROW(Query{}.anyOf({Condition::eq(QStringLiteral("a,b"), 1)}), std::invalid_argument);
    EXPECT_THROW(Query{}.anyOf({}), std::invalid_argument);
    EXPECT_THROW(Query{}.eq(QStringLiteral("id"), QVariant()), std::invalid_argument);
    EXPECT_THROW(Query{}.limit(-1), std::invalid_argument);
}

} // namespace
} // namespace orvane
