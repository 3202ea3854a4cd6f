#include "platform/x11/desktop_entry.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

TEST(DesktopEntry, ReadsOnlyTheMainGroupWithUnescapedValues)
{
    const DesktopEntry entry = DesktopEntry::parse(
        "# comment\n"
        "Name=Outside any group\n"
        "[Desktop Entry]\n"
        "  Name = Text  Editor \n"
        "Comment=Tab\\there\\nnext\\sline\\\\end\\q\n"
        "Name=Second name is ignored\n"
        "\n"
        "[Desktop Action new-window]\n"
        "Exec=editor --new-window\n");

    EXPECT_EQ(entry.value(u"Name"_s), u"Text  Editor"_s);
    EXPECT_EQ(entry.value(u"Comment"_s), u"Tab\there\nnext line\\end\\q"_s);
    EXPECT_TRUE(entry.value(u"Exec"_s).isEmpty());
}

struct ExecCase {
    const char* name;
    const char* exec;
    QStringList arguments;
};

void PrintTo(const ExecCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopEntryExec : public ::testing::TestWithParam<ExecCase> {};

TEST_P(DesktopEntryExec, SplitsArguments)
{
    const DesktopEntry entry = DesktopEntry::parse(QByteArray("[Desktop Entry]\nExec=") + GetParam().exec + "\n");
    EXPECT_EQ(entry.execArguments(), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopEntryExec,
    ::testing::Values(
        ExecCase{"FieldCodeKept", "firefox-esr %u", {u"firefox-esr"_s, u"%u"_s}},
        ExecCase{"QuotedPathWithSpaces", R"("/opt/My App/app"   --flag)", {u"/opt/My App/app"_s, u"--flag"_s}},
        ExecCase{"EscapesInsideQuotes", R"("a \\"b\\" \\\\ \\$HOME \\`x\\` \"c\"")",
                 {u"a \"b\" \\ $HOME `x` \"c\""_s}}, // \" without the file-level escape is common too
        ExecCase{"PercentEscape", "app --rate=50%% \"100%%\"", {u"app"_s, u"--rate=50%"_s, u"100%"_s}},
        ExecCase{"EmptyQuotedArgument", "app \"\" x", {u"app"_s, QString(), u"x"_s}}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever path the application lies under, writing it into an Exec line and reading it back gives it unchanged.
TEST(DesktopEntry, QuotedArgumentSurvivesTheFile)
{
    const QStringList paths{u"/opt/Orvane/orvane"_s,
                            u"/home/a b/My \"quoted\" 'app'/orvane"_s,
                            u"/tmp/back\\slash/$HOME/`cmd`/100%/orvane"_s,
                            u"/tmp/tab\there/new\nline/orvane"_s,
                            u"/tmp/日本語/orvane"_s};
    for (const QString& path : paths) {
        const QString line = DesktopEntry::escapeValue(DesktopEntry::quoteExecArgument(path) + u" --minimized"_s);
        const DesktopEntry entry = DesktopEntry::parse(("[Desktop Entry]\nExec=" + line + u'\n').toUtf8());
        EXPECT_EQ(entry.execArguments(), (QStringList{path, u"--minimized"_s})) << line.toStdString();
    }
}

} // namespace
} // namespace orvane
