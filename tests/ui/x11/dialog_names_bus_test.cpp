#include "accessibility_bus.h"
#include "core/spawn.h"
#include "support/recording_url_opener.h"
#include "support/store_test.h"
#include "support/test_app_context.h"
#include "ui/components/mini_calendar.h"
#include "ui/components/standard_date_time_picker.h"
#include "ui/dialogs/app_limit_alert_dialog.h"
#include "ui/kit/overlay.h"
#include "ui/language_guard.h"
#include "ui/notices/app_update_dialog.h"
#include "ui/notices/notice_dialogs.h"
#include "ui/pages/goals/goal_dialog.h"
#include "ui/pages/settings/account/account_context.h"
#include "ui/pages/settings/account/account_state.h"
#include "ui/pages/settings/account/edit_profile_dialog.h"
#include "ui/pages/settings/account/sub_page.h"
#include "ui/pages/settings/prompt_form.h"
#include "ui/pages/tasks/task_dialogs.h"
#include "ui/root/unsaved_activity_form.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace orvane::test {
namespace {

using DialogNamesOnTheBus = StoreTest;

// Every kind of dialog, as a screen reader meets it in a window: a node in the dialog role, found from the
// application, named by the title the dialog shows.
TEST_F(DialogNamesOnTheBus, EveryDialogIsNamedByItsTitle)
{
    if (!runsOnAccessibilityBus())
        return;
    LanguageGuard english(Language::English);
    TestAppContext app(clock(), worker(), dataPath());
    AccountState account(AccountContext::from(app.context()));
    RecordingUrlOpener opener;
    QWidget window;
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Each opens its dialog over the window and answers the widget that screen readers see as the dialog.
    const auto inOverlay = [&window](QWidget* content, Overlay::Options options = {}) {
        Overlay::open(&window, content, options);
        return content->parentWidget(); // the overlay's card
    };
    struct Case {
        const char* kind;
        const char16_t* title;
        std::function<QWidget*()> open;
    };
    const Case cases[] = {
        {"dialog form", u"Tracked activity cannot be saved",
         [&] { return inOverlay(new UnsavedActivityForm(3, 60, u"disk full"_s)); }},
        {"prompt", u"Confirm Import", [&] { return inOverlay(new PromptForm({.title = u"Confirm Import"_s})); }},
        {"profile editor", u"Edit Profile", [&] { return inOverlay(new EditProfileDialog({}, account, {})); }},
        {"date picker", u"Select date",
         [&] {
             spawn(standardDateTimePicker().pickDate(&window, QDate(2026, 3, 10), {}, {}), u"pick"_s);
             return window.findChild<MiniCalendar*>()->parentWidget()->parentWidget();
         }},
        {"forced upgrade", u"Update Required",
         [&] {
             Notice notice;
             notice.title = u"Update Required"_s;
             return inOverlay(new ForcedUpgradeDialog(notice, opener), {.dismissible = false});
         }},
        {"update", u"Update Available",
         [&] { return inOverlay(new AppUpdateDialog(u"https://example.com/o"_s, u"1.5.0"_s, {})); }},
        {"sheet", u"Export Data",
         [&] { return inOverlay(new SubPage(u"Export Data"_s, new QWidget), {.kind = Overlay::Kind::Sheet}); }},
        {"menu sheet", u"Draft",
         [&] {
             const QList<SheetMenu::Row> rows{{u"edit"_s, IconName::Edit, ColorRole::TextPrimary, u"Edit"_s}};
             return inOverlay(new SheetMenu(rows, u"Draft"_s), {.kind = Overlay::Kind::Sheet});
         }},
        {"limit alert", u"Usage Limit Reached",
         [&] { return AppLimitAlertDialog::showFor({.type = u"limit"_s, .appKey = u"game"_s}, &window); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget* dialog = c.open();
        QCoreApplication::processEvents();
        QAccessibleInterface* node = nodeFromTheApplication(dialog);
        ASSERT_NE(node, nullptr) << "screen readers do not reach the dialog";
        EXPECT_EQ(node->role(), QAccessible::Dialog);
        EXPECT_EQ(node->text(QAccessible::Name), QString::fromUtf16(c.title));
        if (Overlay* overlay = qobject_cast<Overlay*>(dialog->parentWidget()))
            overlay->finish();
        else
            dialog->findChild<QPushButton*>(u"gotItButton"_s)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    waitForSpawnedTasks();
}

// A dialog's description field as a screen reader meets it: a text field named by its caption that reads what was
// typed, and holds the focus itself: no unnamed part of it (its viewport, a filler that reads nothing) claims it.
TEST_F(DialogNamesOnTheBus, ADescriptionIsATextFieldNamedByItsCaptionThatHoldsTheFocusItself)
{
    if (!runsOnAccessibilityBus())
        return;
    LanguageGuard english(Language::English);
    QWidget window;
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* dialog = new GoalDialog(worker(), clock(), std::nullopt);
    Overlay* overlay = Overlay::open(&window, dialog, {});
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QPlainTextEdit* field = dialog->descriptionField();
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field, u"ab"_s);

    QAccessibleInterface* node = nodeFromTheApplication(field);
    ASSERT_NE(node, nullptr) << "screen readers do not reach the field";
    EXPECT_EQ(node->role(), QAccessible::EditableText);
    EXPECT_EQ(node->text(QAccessible::Name), u"Description (optional)"_s);
    EXPECT_EQ(node->text(QAccessible::Value), u"ab"_s);
    EXPECT_TRUE(node->state().focused);
    for (int i = 0; i < node->childCount(); ++i)
        EXPECT_FALSE(node->child(i)->state().focused) << "an unnamed part of the field claims its focus: " << i;
    overlay->finish();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    waitForSpawnedTasks();
}

} // namespace
} // namespace orvane::test
