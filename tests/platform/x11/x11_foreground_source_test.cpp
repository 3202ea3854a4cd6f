#include "platform/x11/x11_foreground_source.h"

#include "x11_test_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// Samples until the window with the title is in front, or gives the last sample after a few seconds.
std::optional<ForegroundInfo> sampleUntilTitle(ForegroundSource& source, const QString& title)
{
    std::optional<ForegroundInfo> info;
    for (int attempt = 0; attempt < 100; ++attempt) {
        info = source.sample();
        if (info && info->windowTitle == title)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return info;
}

class X11ForegroundSourceTest : public test::X11Test {
protected:
    void TearDown() override
    {
        for (auto& process : m_windows) {
            process->kill();
            process->waitForFinished();
        }
        test::X11Test::TearDown();
    }

    struct ClientWindow {
        unsigned long id = 0;
        qint64 pid = 0;
    };

    // Starts the test window program from `program` and waits for its window.
    ClientWindow startWindow(const QString& program, const QStringList& arguments)
    {
        auto& process = *m_windows.emplace_back(std::make_unique<QProcess>());
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted());
        EXPECT_TRUE(process.waitForReadyRead(10000)) << process.readAllStandardError().toStdString();
        return {process.readLine().trimmed().toULong(), process.processId()};
    }

    void writeDesktopEntry(const QString& fileName, const QByteArray& body)
    {
        const QString dir = qEnvironmentVariable("XDG_DATA_HOME") + u"/applications"_s;
        QDir().mkpath(dir);
        QFile file(dir + u'/' + fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\n" + body);
    }

    std::vector<std::unique_ptr<QProcess>> m_windows;
};

TEST_F(X11ForegroundSourceTest, ReportsEachActivatedClientWindow)
{
    const QString helper = QFileInfo(QCoreApplication::applicationDirPath() + u"/orvane_test_window"_s)
                               .canonicalFilePath();
    ASSERT_FALSE(helper.isEmpty()) << "orvane_test_window is built beside the tests";
    const QString copy = homePath() + u"/bin/orvane-second-window"_s;
    QDir().mkpath(homePath() + u"/bin"_s);
    ASSERT_TRUE(QFile::copy(helper, copy));

    // The first is named through its window class, the second through the Exec line of its entry.
    writeDesktopEntry(u"probe.desktop"_s, "Name=Probe Viewer\nExec=probe-viewer\nStartupWMClass=OrvaneProbe\n");
    writeDesktopEntry(u"second.desktop"_s, "Name=Second Editor\nExec=\"" + copy.toUtf8() + "\" %F\n");

    const QString firstTitle = u"Café 日本 — first"_s;
    const ClientWindow first = startWindow(helper, {firstTitle, u"OrvaneProbe"_s});
    const ClientWindow second = startWindow(copy, {u"Second window"_s});

    ApplicationNameResolver names(ApplicationNameResolver::xdgApplicationDirs());
    X11ForegroundSource source(*m_x11, names);

    struct Expected {
        ClientWindow window;
        QString title, executable, name;
    };
    const Expected expectations[] = {{first, firstTitle, helper, u"Probe Viewer"_s},
                                     {second, u"Second window"_s, copy, u"Second Editor"_s},
                                     {first, firstTitle, helper, u"Probe Viewer"_s}};
    for (const Expected& expected : expectations) {
        activate(expected.window.id);
        const auto info = sampleUntilTitle(source, expected.title);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->windowTitle, expected.title);
        EXPECT_EQ(info->processId, expected.window.pid);
        EXPECT_EQ(info->executablePath, expected.executable);
        EXPECT_EQ(info->appName, expected.name);
    }
}

struct TitleCase {
    const char* name;
    const char* encoding; // the WM_NAME property type; no _NET_WM_NAME and no _NET_WM_PID are set
    QByteArray bytes;     // for COMPOUND_TEXT: UTF-8 that Xlib encodes
    QString expected;
};

void PrintTo(const TitleCase& c, std::ostream* out)
{
    *out << c.name;
}

class X11WindowTitle : public X11ForegroundSourceTest, public ::testing::WithParamInterface<TitleCase> {
protected:
    void SetUp() override
    {
        X11ForegroundSourceTest::SetUp();
        if (IsSkipped())
            return;
        m_display = XOpenDisplay(nullptr);
        ASSERT_TRUE(m_display);
    }

    void TearDown() override
    {
        if (m_display)
            XCloseDisplay(m_display);
        X11ForegroundSourceTest::TearDown();
    }

    // A bare window of this process with only WM_NAME set.
    unsigned long createWindow(const TitleCase& title)
    {
        const Window window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 10, 10, 200, 100, 0, 0, 0);
        if (QByteArray(title.encoding) == "COMPOUND_TEXT") {
            char* list[] = {const_cast<char*>(title.bytes.constData())};
            XTextProperty property{};
            EXPECT_EQ(Xutf8TextListToTextProperty(m_display, list, 1, XCompoundTextStyle, &property), Success);
            XSetWMName(m_display, window, &property);
            XFree(property.value);
        } else {
            const Atom type = XInternAtom(m_display, title.encoding, False);
            XChangeProperty(m_display, window, XA_WM_NAME, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(title.bytes.constData()), int(title.bytes.size()));
        }
        XMapWindow(m_display, window);
        XSync(m_display, False);
        return window;
    }

    Display* m_display = nullptr;
};

TEST_P(X11WindowTitle, DecodesWmNameAndFindsTheProcessThroughTheServer)
{
    ApplicationNameResolver names({});
    X11ForegroundSource source(*m_x11, names);
    activate(createWindow(GetParam()));

    const auto info = sampleUntilTitle(source, GetParam().expected);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->windowTitle, GetParam().expected);
    EXPECT_EQ(info->processId, QCoreApplication::applicationPid());
    EXPECT_EQ(info->executablePath, QFileInfo(u"/proc/self/exe"_s).canonicalFilePath());
    EXPECT_EQ(info->appName, u"orvane_platform_x11_tests"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, X11WindowTitle,
    ::testing::Values(
        TitleCase{"Latin1String", "STRING", "Caf\xe9 cr\xe8me", u"Café crème"_s},
        TitleCase{"Utf8String", "UTF8_STRING", "Ελληνικά 日本語", u"Ελληνικά 日本語"_s},
        TitleCase{"CompoundText", "COMPOUND_TEXT", "Ελληνικά Café", u"Ελληνικά Café"_s}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
