#include "account_fixture.h"

#include "ui/keyboard_probe.h"
#include "ui/pages/auth/login_page.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/pages/settings/settings_sections.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::test {
namespace {

// A page pushed over the settings takes the keys straight from what opened it, and Back gives them straight back,
// with no other control of the window on the way and none lost: "Login / Register" and the sign-in page in a wide
// window, the section's entry and the account section's own page in a narrow one.
TEST_F(AccountViewTest, BackFromAPushedPageGivesTheKeysBackToItsOpener)
{
    QList<settings::SettingsSectionEntry> entries;
    for (const settings::SettingsSectionEntry& entry : settings::settingsSectionEntries(app->context()))
        if (entry.id == u"account"_s)
            entries.append(entry);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QPushButton(u"Notifications"_s, &window)); // as the title bar's, beside the pages
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "sign-in page" : "section page");
        delete section;
        window.resize(wide ? 900 : 500, 700);
        auto* page = new settings::SettingsPage({settings::SettingsServices{}, entries});
        section = page;
        layout->addWidget(page);
        QAbstractButton* opener = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            opener = page->findChild<QAbstractButton*>(wide ? u"login"_s : u"sectionEntry"_s);
            return opener && opener->isVisible();
        }, 30000));
        ASSERT_EQ(page->isWide(), wide);
        focusInActiveWindow(*opener);
        FocusRecorder pushing;
        QTest::keyClick(opener, Qt::Key_Space);
        QPointer<QWidget> pushed = page->topPage();
        ASSERT_NE(pushed, nullptr);
        ASSERT_EQ(pushing.taken.size(), 1) << "the keys pass through other controls";
        EXPECT_TRUE(pushed->isAncestorOf(pushing.taken.first()));
        EXPECT_EQ(qobject_cast<LoginPage*>(pushed) != nullptr, wide);
        QAbstractButton* back = nullptr;
        for (QAbstractButton* button : pushed->findChildren<QAbstractButton*>())
            if (button->objectName() == u"back"_s || button->property("buttonStyle") == u"back"_s)
                back = button;
        ASSERT_NE(back, nullptr);
        focusInActiveWindow(*back);

        FocusRecorder leaving;
        QTest::keyClick(back, Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pushed; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == opener; }, 5000))
            << "the keys are lost";
        EXPECT_EQ(leaving.taken, QList<QWidget*>{opener});
    }
}

} // namespace
} // namespace orvane::test
