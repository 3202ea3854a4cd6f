#include "platform/executable_name.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

TEST(ExecutableBaseName, LastComponentLowerCaseWithoutExe)
{
    const std::pair<QString, QString> cases[] = {
        {u"C:\\Program Files\\Apps\\NOTEPAD.EXE"_s, u"notepad"_s},
        {u"/usr/lib/firefox-esr/firefox-esr"_s, u"firefox-esr"_s},
        {u"/opt/Mixed/dir\\Tool.Exe"_s, u"tool"_s},
        {u"Code"_s, u"code"_s},
        {u"archive.exe.bak"_s, u"archive.exe.bak"_s},
        {u"/usr/bin/"_s, QString()},
        {QString(), QString()},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(executableBaseName(path), expected) << path.toStdString();
}

} // namespace
} // namespace orvane
