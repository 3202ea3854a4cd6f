#include "platform/failure_log.h"

#include "core/app_log_service.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_foreground_source.h"
#include "platform/x11/x11_idle_source.h"
#include "support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class PlatformFailureLogTest : public test::TempHomeTest {
protected:
    QStringList logLines()
    {
        AppLogService::waitForWrites();
        QFile file(dataPath() + u"/usage_events.log"_s);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(PlatformFailureLogTest, LogsOncePerRunOfFailures)
{
    FailureLog log(u"IdleDetector: Failed to get idle seconds"_s);
    log.failed(u"first"_s);
    log.failed(u"second"_s);
    log.succeeded();
    log.failed(u"third"_s);

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(u"[system] IdleDetector: Failed to get idle seconds | {\"error\":\"first\"}"_s))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(u"{\"error\":\"third\"}"_s));
}

// Without an X server (a Wayland session, a headless machine) the sources give nothing and say so once.
TEST_F(PlatformFailureLogTest, WithoutADisplayTheSourcesGiveNothing)
{
    X11Connection x11(":4999");
    ASSERT_FALSE(x11.isOpen());
    ApplicationNameResolver names({});
    X11ForegroundSource foreground(x11, names);
    X11IdleSource idle(x11);

    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_FALSE(foreground.sample());
        EXPECT_FALSE(idle.idleSeconds());
    }

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(u"[system] X11ForegroundSource: No X display"_s));
    EXPECT_TRUE(lines[1].contains(u"[system] IdleDetector: Failed to get idle seconds | {\"error\":"_s));
    EXPECT_TRUE(lines[1].contains(u":4999"_s));
}

} // namespace
} // namespace orvane
