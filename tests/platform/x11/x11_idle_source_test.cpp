#include "platform/x11/x11_desktop.h"

#include "x11_test_fixture.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using X11IdleSourceTest = test::X11Test;

void moveMouse(int x, int y)
{
    ASSERT_EQ(QProcess::execute(u"xdotool"_s, {u"mousemove"_s, QString::number(x), QString::number(y)}), 0);
}

TEST_F(X11IdleSourceTest, GrowsWithoutInputAndResetsOnInput)
{
    X11Desktop desktop; // the wiring the application uses, on the default display
    IdleSource& idle = desktop.idle();

    moveMouse(100, 100);
    const auto afterInput = idle.idleSeconds();
    ASSERT_TRUE(afterInput);
    EXPECT_EQ(*afterInput, 0);

    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    const auto quiet = idle.idleSeconds();
    ASSERT_TRUE(quiet);
    EXPECT_GE(*quiet, 2);

    moveMouse(300, 200);
    EXPECT_EQ(idle.idleSeconds(), 0);
}

} // namespace
} // namespace orvane
