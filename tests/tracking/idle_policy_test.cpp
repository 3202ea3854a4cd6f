#include "support/store_test.h"
#include "tracking/idle_policy.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

class IdlePolicyTest : public test::StoreTest {};

TEST_F(IdlePolicyTest, DefaultsWithoutStoredPreferences)
{
    const IdlePolicy policy = IdlePolicy::fromSettings(store());
    EXPECT_TRUE(policy.enabled);
    EXPECT_EQ(policy.thresholdSeconds, 600);
    EXPECT_TRUE(policy.exemptApps.isEmpty());
}

TEST_F(IdlePolicyTest, ReadsStoredPreferences)
{
    store().settings().setBool(u"idle_detection_enabled"_s, false);
    store().settings().setInt(u"idle_threshold_minutes"_s, 3);
    store().settings().setStringList({u"vlc"_s, u"Zoom Meeting"_s});

    const IdlePolicy policy = IdlePolicy::fromSettings(store());
    EXPECT_FALSE(policy.enabled);
    EXPECT_EQ(policy.thresholdSeconds, 180);
    EXPECT_TRUE(policy.exempts(u"vlc"_s, std::nullopt, {}));
    EXPECT_TRUE(policy.exempts(u"zoom"_s, u"Zoom"_s, u"zoom meeting - standup"_s));
    EXPECT_FALSE(policy.exempts(u"editor"_s, u"Editor"_s, u"notes"_s));

    store().settings().setInt(u"idle_threshold_minutes"_s, 0);
    EXPECT_EQ(IdlePolicy::fromSettings(store()).thresholdSeconds, 600);
}

} // namespace
} // namespace orvane
