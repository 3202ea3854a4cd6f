#include "language_guard.h"
#include "ui/dialogs/app_limit_alert_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct AlertCase {
    const char* name;
    Language language;
    const char* type;
    const char* key;
    int used;
    int remaining;
    const char* title;
    const char* message;
    IconName icon;
};

class LimitAlertTexts : public ::testing::TestWithParam<AlertCase> {};

TEST_P(LimitAlertTexts, ShowsTheTitleMessageAndIconOfTheNotice)
{
    const AlertCase& c = GetParam();
    test::LanguageGuard language(c.language);
    const AppLimitNotice notice{QString::fromUtf8(c.type), QString::fromUtf8(c.key), c.used, c.remaining};
    AppLimitAlertDialog dialog(notice, notice.appKey);

    auto* title = dialog.findChild<QLabel*>(u"limitAlertTitle"_s);
    auto* message = dialog.findChild<QLabel*>(u"limitAlertMessage"_s);
    ASSERT_TRUE(title && message);
    EXPECT_EQ(title->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(message->text(), QString::fromUtf8(c.message));
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(AppLimitAlertDialog::iconFor(notice).name, c.icon);
}

constexpr Language En = Language::English;
constexpr Language Zh = Language::Chinese;

INSTANTIATE_TEST_SUITE_P(
    Cases, LimitAlertTexts,
    ::testing::Values(
        AlertCase{"time_window_en", En, "time_window", "chrome", 30, 0, "Outside Available Hours",
                  "chrome is not within available hours, please try again later.", IconName::Block},
        AlertCase{"warning_en_zero_left", En, "warning", "code", 55, 0, "Approaching Limit",
                  "code has 0 minutes remaining today, please watch your time.", IconName::WarningRounded},
        AlertCase{"limit_en", En, "limit", "steam", 95, 0, "Usage Limit Reached",
                  "steam has been used for 95 minutes today, exceeding the set limit.", IconName::Block},
        AlertCase{"other_kind_reads_as_limit", En, "paused", "steam", 61, 0, "Usage Limit Reached",
                  "steam has been used for 61 minutes today, exceeding the set limit.", IconName::Block},
        AlertCase{"category_key_as_stored", En, "limit", "category:entertainment", 120, 0, "Usage Limit Reached",
                  "category:entertainment has been used for 120 minutes today, exceeding the set limit.",
                  IconName::Block},
        AlertCase{"markup_in_key_is_text", En, "warning", "<b>site</b>", 10, 5, "Approaching Limit",
                  "<b>site</b> has 5 minutes remaining today, please watch your time.", IconName::WarningRounded},
        AlertCase{"time_window_zh", Zh, "time_window", "chrome", 30, 0, "非可用时段",
                  "chrome 当前不在可用时段内，请稍后再试。", IconName::Block},
        AlertCase{"warning_zh", Zh, "warning", "code", 50, 10, "即将达到上限", "code 今日剩余 10 分钟，请注意时间。",
                  IconName::WarningRounded},
        AlertCase{"limit_zh", Zh, "limit", "steam", 1000, 0, "已达到使用上限",
                  "steam 今日已使用 1000 分钟，已超过设定上限。", IconName::Block}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LimitAlertDialog, OnlyGotItClosesIt)
{
    test::LanguageGuard language(Language::Chinese);
    AppLimitAlertDialog* dialog = AppLimitAlertDialog::showFor({u"limit"_s, u"steam"_s, 90, 0}, nullptr);
    QPointer<AppLimitAlertDialog> alive(dialog);

    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());

    auto* gotIt = dialog->findChild<QPushButton*>(u"gotItButton"_s);
    ASSERT_TRUE(gotIt);
    EXPECT_EQ(gotIt->text(), u"知道了"_s);
    QTest::mouseClick(gotIt, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

} // namespace
} // namespace orvane
