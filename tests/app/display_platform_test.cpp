#include "app/display_platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

struct DisplayCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;
    QStringList arguments;
    const char* platform;
    bool waylandSession;
    const char* errorMentions; // empty: no error
};

class DisplayChoiceCases : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayChoiceCases, PicksThePlatformOrSaysWhyNone)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : GetParam().environment)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    const DisplayChoice choice = chooseDisplay(environment, QStringList{u"orvane"_s} + GetParam().arguments);

    EXPECT_EQ(choice.platform, QByteArray(GetParam().platform));
    EXPECT_EQ(choice.waylandSession, GetParam().waylandSession);
    const QString mentions = QString::fromUtf8(GetParam().errorMentions);
    if (mentions.isEmpty()) {
        EXPECT_TRUE(choice.error.isEmpty()) << choice.error.toStdString();
    } else {
        EXPECT_TRUE(choice.error.contains(mentions)) << choice.error.toStdString();
        EXPECT_FALSE(choice.error.contains(u'\n'));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayChoiceCases, ::testing::Values(
    DisplayCase{"X11Session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, {}, "xcb", false, ""},
    DisplayCase{"WaylandWithXWayland", {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {}, "xcb", true, ""},
    DisplayCase{"SessionTypeAloneIsWayland", {{"DISPLAY", ":1"}, {"XDG_SESSION_TYPE", "wayland"}}, {}, "xcb", true,
                ""},
    DisplayCase{"WaylandWithoutXWayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, "", true, "XWayland"},
    DisplayCase{"WaylandPlatformOfTheSessionGivesWay",
                {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}}, {}, "xcb", true,
                ""},
    DisplayCase{"WaylandPlatformListGivesWay", {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland;xcb"}}, {}, "xcb",
                false, ""},
    DisplayCase{"WaylandPlatformWithoutXWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}},
                {}, "", true, "XWayland"},
    DisplayCase{"NoDisplayAtAll", {}, {}, "", false, "DISPLAY"},
    DisplayCase{"EmptyDisplayIsNone", {{"DISPLAY", ""}}, {}, "", false, "DISPLAY"},
    DisplayCase{"PlatformFromTheEnvironmentStays", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, "", false, ""},
    DisplayCase{"PlatformFromTheCommandLineStays", {{"WAYLAND_DISPLAY", "wayland-0"}},
                {u"-platform"_s, u"offscreen"_s}, "", true, ""},
    DisplayCase{"DoubleDashPlatformStays", {}, {u"--platform"_s, u"vnc"_s}, "", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
