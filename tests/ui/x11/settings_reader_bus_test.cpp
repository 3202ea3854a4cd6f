#include "accessibility_bus.h"
#include "support/store_test.h"
#include "support/test_app_context.h"
#include "ui/language_guard.h"
#include "ui/pages/auth/login_page.h"
#include "ui/shell/app_shell.h"
#include "ui/shell/shell_destinations.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

QScrollArea* scrollAreaAround(QWidget* widget)
{
    for (QWidget* above = widget; above; above = above->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(above))
            return area;
    }
    return nullptr;
}

class SettingsReaderOnTheBus : public StoreTest {
protected:
    void TearDown() override
    {
        shell.reset();
        app.reset();
        StoreTest::TearDown();
    }

    // The settings in the shell at the narrowest window, in English, once "Login / Register" shows.
    void showSettings()
    {
        app = std::make_unique<TestAppContext>(clock(), worker(), dataPath());
        shell = std::make_unique<AppShell>();
        shell->setPageFactory(ShellPage::Settings, destinationPageFactory(ShellPage::Settings, app->context()));
        shell->resize(1000, 700);
        shell->show();
        shell->selectDestination(int(ShellPage::Settings));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return (login = shell->findChild<QPushButton*>(u"login"_s)) && login->isVisible(); },
                                    30000));
    }

    LanguageGuard english{Language::English};
    std::unique_ptr<TestAppContext> app;
    std::unique_ptr<AppShell> shell;
    QPushButton* login = nullptr;
};

// A screen reader counts the children of the settings' scroll area, its viewport and its scroll bar, and then asks
// for the last of them; in between, "Login / Register" opened the sign-in page over the settings, and their scroll
// bar went. The reader gets no node for it, and the program goes on answering.
TEST_F(SettingsReaderOnTheBus, AScrollBarGoneBetweenTheCountAndTheRequestIsNoChild)
{
    if (!runsOnAccessibilityBus())
        return;
    ASSERT_NO_FATAL_FAILURE(showSettings());
    QScrollArea* settings = scrollAreaAround(login);
    ASSERT_NE(settings, nullptr);

    BusReader reader;
    ASSERT_TRUE(reader.isConnected());
    const std::optional<int> counted = reader.childCount(*settings);
    ASSERT_EQ(counted, 2) << "the viewport and the vertical scroll bar";

    login->click();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto* page = shell->findChild<LoginPage*>();
        return page && page->isVisible();
    }, 5000));
    EXPECT_EQ(reader.childPath(*settings, *counted - 1), QString::fromUtf16(BusReader::kNoNode));
    EXPECT_EQ(reader.childCount(*settings), 1);
    EXPECT_NE(reader.childPath(*settings, 0), QString::fromUtf16(BusReader::kNoNode)) << "the viewport stays";
}

// A reader walking the settings is told as showing only of the controls in view: "Start Import" and "Select File",
// far down, are off screen until the page is scrolled to them, and "Login / Register", the idle threshold's slider
// and its title then are.
TEST_F(SettingsReaderOnTheBus, ControlsScrolledOutOfViewAreNotShowing)
{
    if (!runsOnAccessibilityBus())
        return;
    ASSERT_NO_FATAL_FAILURE(showSettings());
    QPushButton* startImport = nullptr;
    QPushButton* selectFile = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        startImport = shell->findChild<QPushButton*>(u"startImport"_s);
        selectFile = shell->findChild<QPushButton*>(u"selectFile"_s);
        return startImport && selectFile;
    }, 30000));
    QScrollArea* settings = scrollAreaAround(startImport);
    ASSERT_NE(settings, nullptr);

    QWidget* theme = nullptr; // a group of controls named by its title
    for (QWidget* widget : shell->findChildren<QWidget*>()) {
        if (widget->accessibleName() == u"Theme"_s)
            theme = widget;
    }
    ASSERT_NE(theme, nullptr);

    BusReader reader;
    ASSERT_TRUE(reader.isConnected());
    EXPECT_EQ(reader.isShowing(*login), true);
    EXPECT_EQ(reader.isShowing(*theme), true);
    EXPECT_EQ(reader.isShowing(*startImport), false);
    EXPECT_EQ(reader.isShowing(*selectFile), false);

    auto* threshold = shell->findChild<QSlider*>();
    ASSERT_NE(threshold, nullptr);
    QLabel* thresholdTitle = nullptr;
    for (QLabel* label : shell->findChildren<QLabel*>()) {
        if (label->text() == u"Idle Threshold"_s)
            thresholdTitle = label;
    }
    ASSERT_NE(thresholdTitle, nullptr);
    settings->ensureWidgetVisible(threshold);
    EXPECT_EQ(reader.isShowing(*threshold), true);
    EXPECT_EQ(reader.isShowing(*thresholdTitle), true);

    settings->ensureWidgetVisible(startImport);
    settings->ensureWidgetVisible(selectFile);
    EXPECT_EQ(reader.isShowing(*startImport), true);
    EXPECT_EQ(reader.isShowing(*selectFile), true);
    EXPECT_EQ(reader.isShowing(*login), false);
    EXPECT_EQ(reader.isShowing(*theme), false);
    EXPECT_EQ(reader.isShowing(*threshold), false);
    EXPECT_EQ(reader.isShowing(*thresholdTitle), false);
}

} // namespace
} // namespace orvane::test
