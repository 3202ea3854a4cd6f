#include "analysis/reports/report_image_service.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// Collects the debug output while it lives.
class DebugLines final {
public:
    DebugLines() { s_lines.clear(); m_previous = qInstallMessageHandler(&DebugLines::record); }
    ~DebugLines() { qInstallMessageHandler(m_previous); }
    const QStringList& lines() const { return s_lines; }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) { s_lines.append(message); }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

class ReportImageTest : public test::TempHomeTest {};

TEST_F(ReportImageTest, CapturesAtThreeDevicePixelsPerLogicalPixel)
{
    // The left half red in logical pixels: in the image the edge must sit at 3 × 200.
    const auto png = ReportImageService::captureReportImage(
        {QSize(400, 300), [](QPainter& painter) { painter.fillRect(QRect(0, 0, 200, 300), Qt::red); }});
    ASSERT_TRUE(png.has_value());
    const QImage image = QImage::fromData(*png, "PNG");
    EXPECT_EQ(image.size(), QSize(1200, 900));
    EXPECT_EQ(image.pixelColor(598, 899), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(602, 0).alpha(), 0); // unpainted stays transparent
}

TEST_F(ReportImageTest, AGoneSourceGivesNothingQuietlyAndAFailureSaysSo)
{
    DebugLines debug;
    EXPECT_FALSE(ReportImageService::captureReportImage({QSize(400, 300), {}}).has_value());
    EXPECT_TRUE(debug.lines().isEmpty());

    EXPECT_FALSE(ReportImageService::captureReportImage({QSize(0, 0), [](QPainter&) {}}).has_value());
    ASSERT_EQ(debug.lines().size(), 1);
    EXPECT_TRUE(debug.lines().first().startsWith(u"ReportImageService: capture failed: "_s));
}

TEST_F(ReportImageTest, ImagesOfOneSecondGetNumberedNamesAndNoneIsReplaced)
{
    const QDateTime at(QDate(2026, 3, 7), QTime(21, 5, 9, 450));
    QStringList paths;
    for (const QByteArray& bytes : {"first"_ba, "second"_ba, "third"_ba}) {
        const auto path = ReportImageService::saveReportImage(bytes, at);
        ASSERT_TRUE(path.has_value());
        paths.append(*path);
    }
    const QString folder = documentsPath() + u"/exports/reports"_s;
    EXPECT_EQ(paths, (QStringList{folder + u"/report_2026-03-07T21-05-09.png"_s,
                                  folder + u"/report_2026-03-07T21-05-09-1.png"_s,
                                  folder + u"/report_2026-03-07T21-05-09-2.png"_s}));
    QFile first(paths.first());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "first"_ba);
}

TEST_F(ReportImageTest, AFolderThatCannotBeMadeGivesNothingWithADiagnosticLine)
{
    QFile blocker(homePath() + u"/not-a-folder"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DebugLines debug;
    EXPECT_FALSE(ReportImageService::saveReportImage("png"_ba, QDateTime(QDate(2026, 3, 7), QTime(9, 0)),
                                                     blocker.fileName() + u"/reports"_s)
                     .has_value());
    ASSERT_EQ(debug.lines().size(), 1);
    EXPECT_TRUE(debug.lines().first().startsWith(u"ReportImageService: save failed: "_s));
}

} // namespace
} // namespace orvane
