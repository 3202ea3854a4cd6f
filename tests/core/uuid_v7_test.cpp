#include "core/uuid_v7.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(UuidV7, CarriesItsMillisecondVersionAndVariant)
{
    const QUuid id = uuidV7At(0x0190'1234'5678LL, 0x0ABC, 0xFFFF'FFFF'FFFF'FFFFull);
    EXPECT_EQ(id.toString(QUuid::WithoutBraces), QStringLiteral("01901234-5678-7abc-bfff-ffffffffffff"));
    EXPECT_EQ(id.variant(), QUuid::DCE);
}

TEST(UuidV7, IdsMadeOneAfterAnotherSortInThatOrderAsText)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QString previous;
    for (int i = 0; i < 20'000; ++i) { // far more than one millisecond's counter holds
        const QString id = newUuidV7Text();
        ASSERT_LT(previous, id) << i;
        previous = id;
    }
    const qint64 stamped = QStringView(previous).left(8).toLongLong(nullptr, 16) << 16
        | QStringView(previous).mid(9, 4).toLongLong(nullptr, 16);
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, QDateTime::currentMSecsSinceEpoch() + 50); // borrowing runs at most a little ahead
}

} // namespace
} // namespace orvane
