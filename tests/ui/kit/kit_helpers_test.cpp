#include "cloud/backend_task_runner.h"
#include "ui/language_guard.h"
#include "support/recording_url_opener.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/ring_painter.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/url_opener.h"
#include "ui/kit/usage_type_color.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct UsageTypeColorCase {
    const char* name;
    std::optional<const char*> text;
    QRgb expected;
};

class UsageTypeColor : public ::testing::TestWithParam<UsageTypeColorCase> {};

TEST_P(UsageTypeColor, ReadsSixOrEightDigitsElseHalfTransparentGrey)
{
    const UsageTypeColorCase& c = GetParam();
    const std::optional<QString> text = c.text ? std::optional(QString::fromUtf8(*c.text)) : std::nullopt;
    EXPECT_EQ(parseUsageTypeColor(text).rgba(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, UsageTypeColor, ::testing::Values(
    UsageTypeColorCase{"sixDigitsOpaque", "#2563EB", 0xFF2563EB},
    UsageTypeColorCase{"noHashSign", "2563eb", 0xFF2563EB},
    UsageTypeColorCase{"lowerCase", "#ff0000", 0xFFFF0000},
    UsageTypeColorCase{"eightDigitsAlphaFirst", "#802563EB", 0x802563EB},
    UsageTypeColorCase{"hashInside", "12#3456", 0xFF123456},
    UsageTypeColorCase{"hashAtTheEnd", "80123456#", 0x80123456},
    UsageTypeColorCase{"nothing", std::nullopt, 0x809E9E9E},
    UsageTypeColorCase{"empty", "", 0x809E9E9E},
    UsageTypeColorCase{"onlyHash", "#", 0x809E9E9E},
    UsageTypeColorCase{"threeDigits", "#FFF", 0x809E9E9E},
    UsageTypeColorCase{"sevenDigits", "#2563EBF", 0x809E9E9E},
    UsageTypeColorCase{"notHex", "#GG63EB", 0x809E9E9E},
    UsageTypeColorCase{"signInside", "#+563EB", 0x809E9E9E},
    UsageTypeColorCase{"fullWidthDigits", "#２５６３ＥＢ", 0x809E9E9E},
    UsageTypeColorCase{"onlyTheFirstHashGoes", "#12#3456", 0x809E9E9E},
    UsageTypeColorCase{"twoHashSigns", "##2563EB", 0x809E9E9E}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UrlOpenerRules, OpensOnlyHttpsAddressesAndExistingLocalFolders)
{
    EXPECT_TRUE(UrlOpener::isAllowedUrl(QUrl(u"https://example.com/download?v=1"_s)));
    for (const QString& refused : {u"http://example.com"_s, u"file:///etc/passwd"_s, u"javascript:alert(1)"_s,
                                   u"https://"_s, u"ftp://example.com"_s, u"/home/ann"_s, u""_s})
        EXPECT_FALSE(UrlOpener::isAllowedUrl(QUrl(refused))) << refused.toStdString();

    QTemporaryDir dir;
    const QString file = dir.filePath(u"report.csv"_s);
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(UrlOpener::isAllowedFolder(dir.path()));
    EXPECT_FALSE(UrlOpener::isAllowedFolder(file));
    EXPECT_FALSE(UrlOpener::isAllowedFolder(dir.filePath(u"missing"_s)));
    EXPECT_FALSE(UrlOpener::isAllowedFolder(u"relative/folder"_s));
    EXPECT_FALSE(UrlOpener::isAllowedFolder(u""_s));
    DesktopUrlOpener opener;
    EXPECT_FALSE(test::runTask(opener.openUrl(QUrl(u"file:///etc"_s))));
    EXPECT_FALSE(test::runTask(opener.openFolder(file)));
}

// A page, a report's link or a saved file's folder that the desktop does not open is said on the window with what
// could not be opened, to copy; an address that is not https is only refused.
TEST(UrlOpenerRules, WhatTheDesktopDoesNotOpenIsSaidWithTheAddressToCopy)
{
    test::LanguageGuard english(Language::English);
    QTemporaryDir dir;
    QWidget window;
    window.show();
    test::RecordingUrlOpener opener;
    const auto said = [&window] {
        const SnackMessage* message = SnackBar::of(&window).current();
        const QString text = message ? message->text : QString();
        if (message)
            message->action();
        SnackBar::of(&window).dismiss();
        return text;
    };
    EXPECT_TRUE(test::runTask(openUrlOrSay(&window, opener, QUrl(u"https://example.com/a"_s))));
    EXPECT_TRUE(test::runTask(openFolderOrSay(&window, opener, dir.path())));
    EXPECT_EQ(said(), QString());

    opener.desktopOpens = false;
    EXPECT_FALSE(test::runTask(openUrlOrSay(&window, opener, QUrl(u"http://example.com/a"_s))));
    EXPECT_EQ(said(), QString());
    EXPECT_FALSE(test::runTask(openUrlOrSay(&window, opener, QUrl(u"https://example.com/a"_s))));
    EXPECT_EQ(said(), u"The page could not be opened: https://example.com/a"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://example.com/a"_s);
    EXPECT_FALSE(test::runTask(openFolderOrSay(&window, opener, dir.path())));
    EXPECT_EQ(said(), u"Cannot open the folder: "_s + dir.path());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), dir.path());
}

TEST(FlowLayoutTest, WrapsOntoNewRowsAndReportsTheirHeight)
{
    QWidget host;
    auto* flow = new FlowLayout(10, 6, &host);
    for (int i = 0; i < 5; ++i) {
        auto* item = new QWidget;
        item->setFixedSize(100, 30);
        flow->addWidget(item);
    }
    // 320 pixels hold three items a row (100 + 10 + 100 + 10 + 100).
    EXPECT_EQ(flow->heightForWidth(320), 30 + 6 + 30);
    EXPECT_EQ(flow->heightForWidth(1000), 30);
    EXPECT_EQ(flow->heightForWidth(50), 5 * 30 + 4 * 6); // one a row, squeezed
    flow->setGeometry(QRect(0, 0, 320, 66));
    EXPECT_EQ(flow->itemAt(2)->geometry(), QRect(220, 0, 100, 30));
    EXPECT_EQ(flow->itemAt(3)->geometry(), QRect(0, 36, 100, 30));
}

TEST(RingPainterTest, ArcRunsClockwiseFromTwelveAndStaysInsideTheBox)
{
    const RingPainter ring{.stroke = 10, .inset = 2, .color = Qt::red};
    EXPECT_EQ(ring.ringRect(QRectF(0, 0, 100, 100)), QRectF(7, 7, 86, 86));

    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ring.paint(painter, QRectF(0, 0, 100, 100), 0.3); // a little past 3 o'clock
    painter.end();
    const auto red = [&](int x, int y) { return image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 80; };
    EXPECT_TRUE(red(70, 8));   // just right of 12
    EXPECT_TRUE(red(93, 50));  // 3 o'clock
    EXPECT_FALSE(red(7, 50));  // 9 o'clock: not reached
    EXPECT_FALSE(red(30, 8));  // just left of 12
    EXPECT_FALSE(red(1, 50));  // the inset stays clear
}

} // namespace
} // namespace orvane
