#include "cloud/backend/phoenix_message.h"
#include "cloud/backend/postgres_change.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

TEST(BackendPhoenix, EncodesEmptyRefsAsNullAndReadsRefsOfAnyShape)
{
    const PhoenixMessage heartbeat{u"phoenix"_s, u"heartbeat"_s, {}, u"7"_s, {}};
    EXPECT_EQ(QJsonDocument::fromJson(heartbeat.encode().toUtf8()).object(),
              QJsonDocument::fromJson(R"({"topic":"phoenix","event":"heartbeat","payload":{},"ref":"7","join_ref":null})")
                  .object());

    const auto numeric = PhoenixMessage::decode(
        uR"({"topic":"realtime:tasks","event":"phx_reply","payload":{"status":"ok"},"ref":7,"join_ref":3})"_s);
    ASSERT_TRUE(numeric);
    EXPECT_EQ(numeric->ref, u"7");
    EXPECT_EQ(numeric->joinRef, u"3");
    EXPECT_EQ(numeric->payload.value(u"status").toString(), u"ok");

    for (const char* bad : {"not json", "[]", R"({"event":"x"})", R"({"topic":1,"event":"x"})"})
        EXPECT_FALSE(PhoenixMessage::decode(QString::fromLatin1(bad))) << bad;
}

TEST(BackendPhoenix, ReadsRowChangesAndRejectsUnknownTypes)
{
    const auto change = PostgresChange::fromData(QJsonDocument::fromJson(R"({"schema":"public","table":"goals",
        "commit_timestamp":"2024-05-01T00:00:00Z","type":"DELETE","record":{},"old_record":{"id":"g1"}})")
                                                     .object());
    ASSERT_TRUE(change);
    EXPECT_EQ(change->type, PostgresChange::Type::Delete);
    EXPECT_EQ(change->table, u"goals");
    EXPECT_TRUE(change->record.isEmpty());
    EXPECT_EQ(change->oldRecord.value(u"id").toString(), u"g1");

    EXPECT_FALSE(PostgresChange::fromData(QJsonDocument::fromJson(R"({"table":"goals","type":"TRUNCATE"})").object()));
}

} // namespace
} // namespace orvane
