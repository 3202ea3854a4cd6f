#include "app/tracking_engine.h"
#include "support/store_test.h"
#include "support/test_app_context.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

class TrackingAcrossClearTest : public test::StoreTest {};

// The window in front when the data is cleared (a sign-out that clears it, a remote wipe) stays in front: the
// store keeps only what came after the clear, and nothing of the time before it.
TEST_F(TrackingAcrossClearTest, TheSegmentOpenAtTheClearIsStoredFromTheClearOn)
{
    test::TestAppContext app(clock(), worker(), dataPath());
    TrackingEngine& engine = app.engine();
    app.foreground.show(u"Editor"_s, u"secret-doc.txt - Editor"_s, u"/usr/bin/editor"_s);
    engine.start();
    settleStoreJobs();

    clock().advanceSeconds(18);
    const qint64 clearedAtMs = clock().nowMs();
    worker().wait([](SqliteService& store) { store.account().clearAllData(); });
    clock().advanceSeconds(12);
    engine.stop();

    EXPECT_EQ(count(u"usage_events"_s), 1);
    EXPECT_EQ(value(u"SELECT start_time FROM usage_events"_s).toLongLong(), clearedAtMs);
    EXPECT_EQ(value(u"SELECT duration_seconds FROM usage_events"_s).toLongLong(), 12);
}

} // namespace
} // namespace orvane
