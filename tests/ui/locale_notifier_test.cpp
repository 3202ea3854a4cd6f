#include "store/sqlite_service.h"
#include "support/store_test.h"
#include "ui/providers/locale_notifier.h"
#include "ui/shell/placeholder_page.h"
#include "ui/text/language_switcher.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class LocaleNotifierTest : public test::StoreTest {
protected:
    void TearDown() override
    {
        setActiveLanguage(Language::English);
        test::StoreTest::TearDown();
    }
};

QString qtCancelText()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

TEST_F(LocaleNotifierTest, OverrideWinsOverTheSystemAndClearingItFollowsTheSystemAgain)
{
    LocaleNotifier locale(store());
    LanguageSwitcher switcher(locale, {u"ja-JP"_s});
    EXPECT_FALSE(locale.locale().has_value());
    EXPECT_FALSE(isZh()); // Japanese system: English

    PlaceholderPage page({u"Home", u"首页"});
    page.show();

    locale.setLocale(u"zh"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(isZh());
    EXPECT_EQ(store().getStringSetting(LocaleNotifier::kSettingKey), u"zh"_s);
    EXPECT_EQ(page.title(), u"首页"_s);          // widgets show their texts again
    EXPECT_EQ(qtCancelText(), u"取消"_s);        // Qt's own dialogs speak Chinese too

    locale.setLocale(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(isZh());
    EXPECT_EQ(store().getStringSetting(LocaleNotifier::kSettingKey), QString());
    EXPECT_EQ(page.title(), u"Home"_s);
    EXPECT_EQ(qtCancelText(), u"Cancel"_s);
}

TEST_F(LocaleNotifierTest, StoredLanguageIsReadAtStart)
{
    store().setStringSetting(LocaleNotifier::kSettingKey, u"zh"_s);
    LocaleNotifier locale(store());
    EXPECT_EQ(locale.locale(), u"zh"_s);
    LanguageSwitcher switcher(locale, {u"en-US"_s});
    EXPECT_TRUE(isZh());
}

} // namespace
} // namespace orvane
