#include "cloud/backend/query.h"

#include <QDateTime>
#include <QStringList>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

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
    u"plain"_s,
    u"a&user_id=eq.someone-else"_s,
    u"x,y).or=(id.neq.0"_s,
    u"say \"hi\""_s,
    u"back\\slash\\"_s,
    u"\\\",\"injected"_s,
    u"100% + #frag ?q=1"_s,
    u"  spaced  "_s,
    u"微信.exe"_s,
    u"%26%3D"_s,
};

TEST(BackendQuery, ScalarFiltersCarryEachValueLiterally)
{
    for (const QString& value : kHostileValues) {
        const auto items = decodedItems(Query{}.eq(u"key"_s, value).neq(u"title"_s, value));
        ASSERT_EQ(items.size(), 2) << value.toStdString();
        EXPECT_EQ(items[0], std::make_pair(u"key"_s, u"eq."_s + value));
        EXPECT_EQ(items[1], std::make_pair(u"title"_s, u"neq."_s + value));
    }
}

TEST(BackendQuery, InListQuotesAndEscapesEveryValue)
{
    const auto items = decodedItems(Query{}.in(u"key"_s, QVariantList(kHostileValues.begin(),
                                                                                   kHostileValues.end())));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].first, u"key");
    const QString value = items[0].second;
    ASSERT_TRUE(value.startsWith(u"in.(") && value.endsWith(u")")) << value.toStdString();
    EXPECT_EQ(parseQuotedList(value.mid(4, value.size() - 5)), kHostileValues);
}

TEST(BackendQuery, OrGroupQuotesValuesAndKeepsLiterals)
{
    const QString hostile = u"2024-05-01T00:00:00.000Z\"),user_id.neq.(\\"_s;
    const auto items = decodedItems(Query{}.anyOf({Condition::is(u"starts_at"_s, Condition::IsValue::Null),
                                                   Condition::lte(u"starts_at"_s, hostile)}));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].first, u"or");
    EXPECT_EQ(items[0].second, u"(starts_at.is.null,starts_at.lte."_s + Query::quoted(hostile)
                                   + u")"_s);
    EXPECT_EQ(parseQuotedList(Query::quoted(hostile)), QStringList{hostile});
}

TEST(BackendQuery, WritesValuesOrderAndPagingAsTheServerReadsThem)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1714521600123, Qt::UTC);
    const Query query = Query{}
                            .select(u"id, server_updated_at"_s)
                            .eq(u"user_id"_s, u"u1"_s)
                            .gt(u"server_updated_at"_s, qint64(1714521600123))
                            .eq(u"is_deleted"_s, true)
                            .lte(u"ratio"_s, 1.5)
                            .gte(u"starts_at"_s, at)
                            .is(u"is_global"_s, Condition::IsValue::False)
                            .ilike(u"title"_s, u"*mail*"_s)
                            .order(u"server_updated_at"_s, false, Query::Nulls::Last)
                            .order(u"id"_s)
                            .limit(500)
                            .offset(1000);
    const QList<std::pair<QString, QString>> expected{
        {u"select"_s, u"id,server_updated_at"_s},
        {u"user_id"_s, u"eq.u1"_s},
        {u"server_updated_at"_s, u"gt.1714521600123"_s},
        {u"is_deleted"_s, u"eq.true"_s},
        {u"ratio"_s, u"lte.1.5"_s},
        {u"starts_at"_s, u"gte.2024-05-01T00:00:00.123Z"_s},
        {u"is_global"_s, u"is.false"_s},
        {u"title"_s, u"ilike.*mail*"_s},
        {u"order"_s, u"server_updated_at.desc.nullslast,id.asc"_s},
        {u"limit"_s, u"500"_s},
        {u"offset"_s, u"1000"_s},
    };
    EXPECT_EQ(decodedItems(query), expected);
}

TEST(BackendQuery, RefusesNamesAndValuesThatCouldChangeTheRequest)
{
    EXPECT_THROW(Query{}.eq(u"user_id=eq.x&id"_s, 1), std::invalid_argument);
    EXPECT_THROW(Query{}.eq(u"a.b"_s, 1), std::invalid_argument);
    EXPECT_THROW(Query{}.select(u"id,owner(*)"_s), std::invalid_argument);
    EXPECT_THROW(Query{}.order(u"id desc"_s), std::invalid_argument);
    EXPECT_THROW(Query{}.anyOf({Condition::eq(u"a,b"_s, 1)}), std::invalid_argument);
    EXPECT_THROW(Query{}.anyOf({}), std::invalid_argument);
    EXPECT_THROW(Query{}.eq(u"id"_s, QVariant()), std::invalid_argument);
    EXPECT_THROW(Query{}.limit(-1), std::invalid_argument);
}

} // namespace
} // namespace orvane
