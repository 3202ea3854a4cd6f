#include "platform/x11/application_name_resolver.h"

#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class ApplicationNameResolverTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        QDir().mkpath(userDir());
        QDir().mkpath(systemDir());
    }

    QString userDir() const { return m_root.path() + u"/user/applications"_s; }
    QString systemDir() const { return m_root.path() + u"/system/applications"_s; }
    QString path(const QString& relative) const { return m_root.filePath(relative); }

    static void writeEntry(const QString& file, const QByteArray& body)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("[Desktop Entry]\n" + body);
    }

    ApplicationNameResolver resolver() const { return ApplicationNameResolver({userDir(), systemDir()}); }

    QTemporaryDir m_root;
};

TEST_F(ApplicationNameResolverTest, MatchesByWindowClassThenByExecProgram)
{
    writeEntry(systemDir() + u"/a-by-exec.desktop"_s, "Type=Application\nName=Named By Exec\nExec=viewer %f\n");
    writeEntry(systemDir() + u"/b-by-class.desktop"_s, "Name=Named By Class\nExec=other\nStartupWMClass=Viewer\n");
    writeEntry(systemDir() + u"/path.desktop"_s, "Name=Absolute Tool\nExec=\"/opt/my tools/tool\" --go\n");
    writeEntry(systemDir() + u"/env.desktop"_s, "Name=Env Wrapped\nExec=env LANG=C GDK_BACKEND=x11 wrapped %U\n");
    writeEntry(systemDir() + u"/sub/nested.desktop"_s, "Name=In Subfolder\nExec=nested\n");

    auto names = resolver();
    EXPECT_EQ(names.resolve(u"/usr/bin/viewer"_s, u"viewer"_s), u"Named By Class"_s); // class wins, any case
    EXPECT_EQ(names.resolve(u"/usr/local/bin/viewer"_s, u"SomethingElse"_s), u"Named By Exec"_s);
    EXPECT_EQ(names.resolve(u"/opt/my tools/tool"_s, {}), u"Absolute Tool"_s);
    EXPECT_EQ(names.resolve(u"/usr/bin/wrapped"_s, {}), u"Env Wrapped"_s);
    EXPECT_EQ(names.resolve(u"/usr/bin/nested"_s, {}), u"In Subfolder"_s);
    EXPECT_EQ(names.resolve(u"/opt/other/tool"_s, {}), u"tool"_s); // another program of the same path's name
}

TEST_F(ApplicationNameResolverTest, ExecThroughSymlinkMatchesTheResolvedExecutable)
{
    const QString real = path(u"lib/editor-real"_s);
    QDir().mkpath(QFileInfo(real).absolutePath());
    QFile(real).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(real, path(u"editor"_s)));
    writeEntry(systemDir() + u"/editor.desktop"_s, "Name=Editor\nExec=" + path(u"editor"_s).toUtf8() + " %F\n");

    EXPECT_EQ(resolver().resolve(QFileInfo(real).canonicalFilePath(), {}), u"Editor"_s);
}

TEST_F(ApplicationNameResolverTest, SkipsEntriesThatAreHiddenShadowedOrNoApplication)
{
    writeEntry(userDir() + u"/shadowed.desktop"_s, "Name=User Copy\nExec=shadowed\n");
    writeEntry(systemDir() + u"/shadowed.desktop"_s, "Name=System Copy\nExec=shadowed\nStartupWMClass=Shadowed\n");
    writeEntry(userDir() + u"/removed.desktop"_s, "Name=Removed\nExec=removed\nHidden=true\n");
    writeEntry(systemDir() + u"/link.desktop"_s, "Type=Link\nName=A Link\nExec=linked\n");
    writeEntry(systemDir() + u"/nameless.desktop"_s, "Exec=nameless\n");

    auto names = resolver();
    EXPECT_EQ(names.resolve(u"/usr/bin/shadowed"_s, u"Shadowed"_s), u"User Copy"_s);
    EXPECT_EQ(names.resolve(u"/usr/bin/removed"_s, {}), u"removed"_s);
    EXPECT_EQ(names.resolve(u"/usr/bin/linked"_s, {}), u"linked"_s);
    EXPECT_EQ(names.resolve(u"/usr/bin/nameless"_s, {}), u"nameless"_s);
}

TEST_F(ApplicationNameResolverTest, FallsBackToLowerCaseBaseNameAndKeepsEachAnswer)
{
    auto names = resolver();
    EXPECT_EQ(names.resolve(u"/opt/Games/MyGame.exe"_s, u"MyGame"_s), u"mygame"_s);

    // A path is resolved once: an entry added later does not rename it, another path sees the entry.
    writeEntry(userDir() + u"/mygame.desktop"_s, "Name=My Game\nStartupWMClass=MyGame\n");
    EXPECT_EQ(names.resolve(u"/opt/Games/MyGame.exe"_s, u"MyGame"_s), u"mygame"_s);
    EXPECT_EQ(names.resolve(u"/opt/Games2/MyGame.exe"_s, u"MyGame"_s), u"My Game"_s);
}

TEST_F(ApplicationNameResolverTest, ApplicationDirsFollowTheXdgVariables)
{
    const QByteArray savedDataDirs = qgetenv("XDG_DATA_DIRS");
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_DIRS", savedDataDirs); });
    qputenv("XDG_DATA_HOME", "/home/me/data");
    qputenv("XDG_DATA_DIRS", "/usr/share/:relative/dir::/opt/share");
    EXPECT_EQ(ApplicationNameResolver::xdgApplicationDirs(),
              (QStringList{u"/home/me/data/applications"_s, u"/usr/share/applications"_s,
                           u"/opt/share/applications"_s}));

    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(ApplicationNameResolver::xdgApplicationDirs(),
              (QStringList{homePath() + u"/.local/share/applications"_s, u"/usr/local/share/applications"_s,
                           u"/usr/share/applications"_s}));
}

} // namespace
} // namespace orvane
