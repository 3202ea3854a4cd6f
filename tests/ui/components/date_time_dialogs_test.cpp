#include "core/spawn.h"
#include "support/test_environment.h"
#include "ui/components/mini_calendar.h"
#include "ui/components/standard_date_time_picker.h"
#include "ui/keyboard_probe.h"
#include "ui/kit/overlay.h"
#include "ui/language_guard.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// What a picker answered, once it has.
template <typename T>
struct Answer {
    bool given = false;
    std::optional<T> value;
};

template <typename T>
QCoro::Task<> keep(std::shared_ptr<Answer<T>> answer, QCoro::Task<std::optional<T>> asking)
{
    answer->value = co_await std::move(asking);
    answer->given = true;
}

// A window as the app's: beside the control that opens the picker, which has the keys, a button of the title bar
// that stays usable over dialogs.
class DateDialogs : public ::testing::Test {
protected:
    DateDialogs()
    {
        window.resize(900, 700);
        auto* row = new QHBoxLayout(&window);
        row->addWidget(new QPushButton(u"Before"_s, &window));
        opener = new QPushButton(u"Opener"_s, &window);
        row->addWidget(opener);
        row->addWidget(new QPushButton(u"After"_s, &window));
        auto* light = new QPushButton(u"Light"_s, &window);
        row->addWidget(light);
        Overlay::staysUsable(*light);
        window.show();
        test::focusInActiveWindow(*opener);
    }

    ~DateDialogs() override
    {
        if (Overlay* open = overlay())
            open->finish();
        test::waitForSpawnedTasks();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename T>
    std::shared_ptr<Answer<T>> ask(QCoro::Task<std::optional<T>> asking)
    {
        auto answer = std::make_shared<Answer<T>>();
        spawn(keep(answer, std::move(asking)), u"pick"_s);
        return answer;
    }

    Overlay* overlay() const
    {
        for (Overlay* open : window.findChildren<Overlay*>())
            if (!open->isFinished())
                return open;
        return nullptr;
    }

    static QString focusedName()
    {
        QWidget* focused = QApplication::focusWidget();
        return focused ? QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name) : u"(nothing)"_s;
    }

    static void press(Qt::Key key)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key);
    }

    template <typename T>
    static bool answered(const Answer<T>& answer)
    {
        return QTest::qWaitFor([&] { return answer.given; }, 5000);
    }

    test::LanguageGuard english{Language::English};
    QWidget window;
    QPushButton* opener = nullptr;
};

// Both date dialogs open with the keys on the selected day, named in full: one control takes the focus, inside the
// dialog, with none of the window's controls (the opener, the title bar's) or the calendar's frame on the way.
TEST_F(DateDialogs, OpenOnTheSelectedDayInsideTheDialogAtOnce)
{
    for (const bool range : {false, true}) {
        SCOPED_TRACE(range ? "range" : "date");
        test::FocusRecorder opening;
        const auto date = range ? nullptr
                                : ask(standardDateTimePicker().pickDate(opener, QDate(2026, 3, 10), QDate(2020, 1, 1),
                                                                        QDate(2026, 3, 20)));
        const auto span = range ? ask(standardDateTimePicker().pickDateRange(
                                      opener, {QDate(2026, 3, 10), QDate(2026, 3, 12)}, QDate(2020, 1, 1), QDate(2026, 3, 20)))
                                : nullptr;
        QCoreApplication::processEvents();
        ASSERT_NE(overlay(), nullptr);
        QStringList taken;
        for (QWidget* w : std::as_const(opening.taken))
            taken << QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        EXPECT_EQ(taken, QStringList{u"Tuesday, March 10, 2026"_s});
        EXPECT_TRUE(overlay()->isAncestorOf(QApplication::focusWidget()));
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->state().focused);
        press(Qt::Key_Escape);
        EXPECT_TRUE(range ? answered(*span) && !span->value : answered(*date) && !date->value);
        EXPECT_EQ(QApplication::focusWidget(), opener);
    }
}

// Return on a day picks it, as a click does: the date dialog answers with it at once and the keys go straight back
// to the opener; OK answers with the day shown selected, Cancel with nothing.
TEST_F(DateDialogs, ReturnOnADayPicksItAndTheKeysGoBackToTheOpener)
{
    auto picked = ask(standardDateTimePicker().pickDate(opener, QDate(2026, 3, 10), QDate(2020, 1, 1), QDate(2026, 3, 20)));
    QCoreApplication::processEvents();
    press(Qt::Key_Left);
    press(Qt::Key_Up);
    EXPECT_EQ(focusedName(), u"Monday, March 2, 2026"_s);
    test::FocusRecorder closing;
    press(Qt::Key_Return);
    ASSERT_TRUE(answered(*picked));
    EXPECT_EQ(picked->value, QDate(2026, 3, 2));
    EXPECT_EQ(closing.taken, QList<QWidget*>{opener}) << "the keys pass through the closing dialog's controls";

    const std::pair<const char*, std::optional<QDate>> buttons[] = {{"pickerOk", QDate(2026, 3, 10)},
                                                                    {"pickerCancel", std::nullopt}};
    for (const auto& [button, expected] : buttons) {
        picked = ask(standardDateTimePicker().pickDate(opener, QDate(2026, 3, 10), {}, {}));
        QCoreApplication::processEvents();
        press(Qt::Key_Right); // moves the keys, not the selection
        QTest::mouseClick(overlay()->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        ASSERT_TRUE(answered(*picked));
        EXPECT_EQ(picked->value, expected) << button;
    }
}

// In the range dialog Return on a day does what a click does: the first marks the start, the second the end; a day
// before the start starts the range anew. Confirm answers with the range marked.
TEST_F(DateDialogs, ReturnOnDaysMarksTheRangeThatConfirmGives)
{
    auto range = ask(standardDateTimePicker().pickDateRange(opener, {QDate(2026, 3, 10), QDate(2026, 3, 12)},
                                                            QDate(2020, 1, 1), QDate(2026, 3, 20)));
    QCoreApplication::processEvents();
    auto* calendar = overlay()->findChild<MiniCalendar*>();
    ASSERT_NE(calendar, nullptr);
    const auto selectedDays = [calendar] {
        QList<int> days;
        for (int day = 1; calendar->dayButton(day); ++day)
            if (QAccessible::queryAccessibleInterface(calendar->dayButton(day))->state().selected)
                days << day;
        return days;
    };
    EXPECT_EQ(selectedDays(), (QList<int>{10, 11, 12}));
    press(Qt::Key_Right);
    press(Qt::Key_Return); // the start
    EXPECT_EQ(selectedDays(), QList<int>{11});
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    press(Qt::Key_Return); // before the start: a new start
    EXPECT_EQ(selectedDays(), QList<int>{9});
    press(Qt::Key_Down);
    press(Qt::Key_Return); // the end
    EXPECT_EQ(selectedDays(), (QList<int>{9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(focusedName(), u"Monday, March 16, 2026"_s) << "the keys stay on the day";

    auto* confirm = overlay()->findChild<QPushButton*>(u"pickerOk"_s);
    EXPECT_EQ(confirm->text(), u"Confirm"_s);
    for (int i = 0; i < 60 && QApplication::focusWidget() != confirm; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), confirm) << "Tab reaches Confirm";
    press(Qt::Key_Return);
    ASSERT_TRUE(answered(*range));
    EXPECT_EQ(range->value, (DateRange{QDate(2026, 3, 9), QDate(2026, 3, 16)}));
    EXPECT_EQ(QApplication::focusWidget(), opener);
}

// The days name their date in full in the interface's language, as Home's calendar does, and so do the title and
// the month arrows.
TEST_F(DateDialogs, DaysAreNamedInFullInTheInterfacesLanguage)
{
    struct Case {
        Language language;
        const char16_t* day;
        const char16_t* month;
        const char16_t* previousMonth;
    };
    for (const Case& c : {Case{Language::Chinese, u"2026年12月1日星期二", u"十二月 2026", u"上个月"},
                          Case{Language::English, u"Tuesday, December 1, 2026", u"December 2026", u"Previous month"}}) {
        test::LanguageGuard language(c.language);
        for (const bool range : {false, true}) {
            SCOPED_TRACE(range ? "range" : "date");
            if (range)
                ask(standardDateTimePicker().pickDateRange(opener, {QDate(2026, 12, 1), QDate(2026, 12, 2)}, {}, {}));
            else
                ask(standardDateTimePicker().pickDate(opener, QDate(2026, 12, 1), {}, {}));
            QCoreApplication::processEvents();
            auto* calendar = overlay()->findChild<MiniCalendar*>();
            ASSERT_NE(calendar, nullptr);
            EXPECT_EQ(focusedName(), QString::fromUtf16(c.day));
            EXPECT_EQ(calendar->findChild<QLabel*>(u"miniCalendarTitle"_s)->text(), QString::fromUtf16(c.month));
            EXPECT_EQ(calendar->previousButton()->accessibleName(), QString::fromUtf16(c.previousMonth));
            press(Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
    }
}

// Only the days between the first and the last date can be picked: the others are disabled, the keys stop at the
// limits, and the months beyond them are not shown.
TEST_F(DateDialogs, TheKeysAndTheMonthsStopAtTheLimits)
{
    auto picked = ask(standardDateTimePicker().pickDate(opener, QDate(2026, 3, 10), QDate(2026, 3, 3), QDate(2026, 3, 12)));
    QCoreApplication::processEvents();
    auto* calendar = overlay()->findChild<MiniCalendar*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_FALSE(calendar->dayButton(2)->isEnabled());
    EXPECT_TRUE(calendar->dayButton(3)->isEnabled());
    EXPECT_TRUE(calendar->dayButton(12)->isEnabled());
    EXPECT_FALSE(calendar->dayButton(13)->isEnabled());
    EXPECT_FALSE(calendar->previousButton()->isEnabled());
    EXPECT_FALSE(calendar->nextButton()->isEnabled());
    press(Qt::Key_PageDown);
    EXPECT_EQ(calendar->currentMonth(), QDate(2026, 3, 1));
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
        press(key);
    EXPECT_EQ(focusedName(), u"Thursday, March 12, 2026"_s);
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Left})
        press(key);
    EXPECT_EQ(focusedName(), u"Tuesday, March 3, 2026"_s);
    press(Qt::Key_Return);
    ASSERT_TRUE(answered(*picked));
    EXPECT_EQ(picked->value, QDate(2026, 3, 3));
}

TEST_F(DateDialogs, TimeIsTheEditedTime)
{
    auto picked = ask(standardDateTimePicker().pickTime(opener, QTime(9, 0)));
    QCoreApplication::processEvents();
    overlay()->findChild<QTimeEdit*>()->setTime(QTime(18, 45));
    QTest::mouseClick(overlay()->findChild<QPushButton*>(u"pickerOk"_s), Qt::LeftButton);
    ASSERT_TRUE(answered(*picked));
    EXPECT_EQ(picked->value, QTime(18, 45));
}

} // namespace
} // namespace orvane
