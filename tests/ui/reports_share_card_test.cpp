#include "analysis/reports/report_image_service.h"
#include "language_guard.h"
#include "support/test_environment.h"
#include "ui/kit/pill.h"
#include "ui/pages/legal/safe_markdown_view.h"
#include "ui/pages/reports/report_share_card.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

AiReport report(const QString& title, const QString& content, std::optional<QJsonObject> highlights = {})
{
    AiReport r;
    r.id = u"r1"_s;
    r.reportType = u"daily"_s;
    r.date = u"2026-03-07"_s;
    r.title = title;
    r.content = content;
    r.highlights = std::move(highlights);
    return r;
}

QImage capture(ReportShareCard& card)
{
    card.layOut();
    const auto png = ReportImageService::captureReportImage(
        {card.size(), [&card](QPainter& painter) { card.render(&painter, {}, {}, QWidget::DrawChildren); }});
    return png ? QImage::fromData(*png, "PNG") : QImage();
}

struct CutCase {
    const char* name;
    QString content;
    QString shown;
};

class ShareCardContent : public ::testing::TestWithParam<CutCase> {};

TEST_P(ShareCardContent, IsCutAfterEightHundredCodeUnits)
{
    EXPECT_EQ(ReportShareCard::shownContent(GetParam().content), GetParam().shown);
}

const QString k799 = QString(799, u'a');
const QString kEmoji = QString::fromUtf16(u"\U0001F600"); // two code units

INSTANTIATE_TEST_SUITE_P(
    Cases, ShareCardContent,
    ::testing::Values(CutCase{"exactly_800_whole", k799 + u'b', k799 + u'b'},
                      CutCase{"801_cut_with_dots", k799 + u"bc"_s, k799 + u"b..."_s},
                      CutCase{"pair_across_the_limit_kept_whole", k799 + kEmoji + u'x', k799 + u"..."_s},
                      CutCase{"empty", QString(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShareCard, ShowsOnlyTheKeyMetricsTheReportHas)
{
    ReportShareCard none(report(u"Day"_s, u"Text"_s), u"Daily"_s);
    EXPECT_EQ(none.metricsBlock(), nullptr);

    ReportShareCard appOnly(report(u"Day"_s, u"Text"_s, QJsonObject{{u"top_app"_s, u"Code"_s}, {u"block_count"_s, 4}}),
                            u"Daily"_s);
    ASSERT_NE(appOnly.metricsBlock(), nullptr);
    const QList<Pill*> chips = appOnly.metricsBlock()->findChildren<Pill*>(u"metricChip"_s);
    ASSERT_EQ(chips.size(), 1); // block_count is not shown on the card
    EXPECT_EQ(chips.first()->text(), u"Code"_s);

    ReportShareCard all(report(u"Day"_s, u"Text"_s,
                               QJsonObject{{u"top_app"_s, u"Code"_s}, {u"total_hours"_s, 5.5}, {u"top_category"_s, u"Work"_s}}),
                        u"Daily"_s);
    QStringList texts;
    for (Pill* chip : all.metricsBlock()->findChildren<Pill*>(u"metricChip"_s))
        texts.append(chip->text());
    EXPECT_EQ(texts, (QStringList{u"5.5h"_s, u"Work"_s, u"Code"_s})); // fixed order
}

TEST(ShareCard, RendersOffScreenAtThreeTimesItsWidthWithoutAWindow)
{
    test::LanguageGuard chinese(Language::Chinese);
    ReportShareCard card(report(QString(), u"# 标题\n\n正文"_s), u"日报"_s);
    const QImage image = capture(card);
    EXPECT_FALSE(card.isVisible());
    EXPECT_EQ(image.width(), 1200);
    EXPECT_EQ(image.height(), card.height() * 3);
    // An empty title keeps its line: the date still shows under it.
    const QLabel* title = card.findChild<QLabel*>(u"shareCardTitle"_s);
    ASSERT_NE(title, nullptr);
    EXPECT_GT(title->height(), 0);
    QStringList texts;
    for (const QLabel* label : card.findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(u"2026-03-07"_s));
    EXPECT_TRUE(texts.contains(u"Orvane 报告"_s));
    EXPECT_TRUE(texts.contains(u"由 Orvane 生成"_s));
    // Light whatever the theme: the page's background colour in the middle of the content.
    EXPECT_EQ(image.pixelColor(6, image.height() / 2 + 1), QColor::fromRgb(0xFAFAFA));
}

TEST(ShareCard, LongContentMakesATallerCardAndHostileMarkdownStaysInert)
{
    const QString imagePath = QDir::temp().filePath(u"orvane-share-card-secret.png"_s);
    QImage(4, 4, QImage::Format_RGB32).save(imagePath);
    const QUrl imageUrl = QUrl::fromLocalFile(imagePath);
    ReportShareCard shortCard(report(u"Day"_s, u"One line."_s), u"Daily"_s);
    ReportShareCard longCard(report(u"Day"_s, u"<b>raw</b> ![p]("_s + imageUrl.toString() + u")\n\n"_s +
                                                  QString(u"A sentence of the report. "_s).repeated(60)),
                             u"Daily"_s);
    const QImage shortImage = capture(shortCard);
    const QImage longImage = capture(longCard);
    EXPECT_GT(longImage.height(), shortImage.height() + 300);
    EXPECT_TRUE(longCard.contentView()->toPlainText().contains(u"<b>raw</b>"_s));
    EXPECT_TRUE(longCard.contentView()->toPlainText().endsWith(u"..."_s));
    EXPECT_FALSE(longCard.contentView()->document()->resource(QTextDocument::ImageResource, imageUrl).isValid());
    QFile::remove(imagePath);
}

} // namespace
} // namespace orvane
