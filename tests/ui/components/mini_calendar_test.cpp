#include "support/fake_clock.h"
#include "support/qt_printers.h"
#include "ui/components/mini_calendar.h"
#include "ui/keyboard_probe.h"
#include "ui/language_guard.h"
#include "ui/style/app_theme.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

using test::FakeClock;
using test::localTime;

struct GridCase {
    int year;
    int month;
    int days;
    int lead;
    int rows;
};

class MonthGridLayout : public ::testing::TestWithParam<GridCase> {};

TEST_P(MonthGridLayout, DaysLeadingCellsAndRowsSundayFirst)
{
    const GridCase& c = GetParam();
    const MonthGrid grid(QDate(c.year, c.month, 17));
    EXPECT_EQ(grid.firstDay(), QDate(c.year, c.month, 1));
    EXPECT_EQ(grid.days(), c.days);
    EXPECT_EQ(grid.lead(), c.lead);
    EXPECT_EQ(grid.rows(), c.rows);
    // Every day appears once, in order, after the empty leading cells.
    int expected = 1;
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < 7; ++column) {
            const int index = row * 7 + column;
            const int day = grid.dayAt(row, column);
            if (index < c.lead || expected > c.days) {
                EXPECT_EQ(day, 0) << row << "," << column;
            } else {
                EXPECT_EQ(day, expected++);
                EXPECT_EQ(QDate(c.year, c.month, day).dayOfWeek() % 7, column);
            }
        }
    }
    EXPECT_EQ(expected, c.days + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonthGridLayout,
                         ::testing::Values(GridCase{2024, 2, 29, 4, 5},  // leap year
                                           GridCase{2100, 2, 28, 1, 5},  // divisible by 100: not leap
                                           GridCase{2000, 2, 29, 2, 5},  // divisible by 400: leap
                                           GridCase{2026, 2, 28, 0, 4},  // starts on Sunday: four full rows
                                           GridCase{2026, 3, 31, 0, 5},  // starts on Sunday: no empty cell
                                           GridCase{2026, 8, 31, 6, 6},  // 31 days from a Saturday: six rows
                                           GridCase{2025, 11, 30, 6, 6})); // 30 days from a Saturday: six rows too

TEST(MonthGridPaging, RollsOverTheYearBothWays)
{
    EXPECT_EQ(MonthGrid(QDate(2025, 1, 31)).previous().firstDay(), QDate(2024, 12, 1));
    EXPECT_EQ(MonthGrid(QDate(2025, 12, 31)).next().firstDay(), QDate(2026, 1, 1));
    EXPECT_EQ(MonthGrid(QDate(2024, 3, 31)).previous().days(), 29);
}

// A range's ends are selected and the days between within it; the selection wins over today.
TEST(MonthGridDayKind, SelectionWinsOverToday)
{
    const QDate today(2026, 3, 2);
    const QDate fifth(2026, 3, 5);
    using Kind = MonthGrid::DayKind;
    EXPECT_EQ(MonthGrid::kindOf(today, today, today, today), Kind::Selected);
    EXPECT_EQ(MonthGrid::kindOf(today, fifth, fifth, today), Kind::Today);
    EXPECT_EQ(MonthGrid::kindOf(fifth, fifth, fifth, today), Kind::Selected);
    EXPECT_EQ(MonthGrid::kindOf(QDate(2026, 3, 6), fifth, fifth, today), Kind::Other);
    EXPECT_EQ(MonthGrid::kindOf(today, QDate(2026, 3, 1), fifth, today), Kind::Within);
    EXPECT_EQ(MonthGrid::kindOf(fifth, QDate(2026, 3, 1), fifth, today), Kind::Selected);
    EXPECT_EQ(MonthGrid::kindOf(QDate(2026, 3, 6), QDate(2026, 3, 1), fifth, today), Kind::Other);
}

TEST(MiniCalendarWidget, PagesByMonthReportsTappedDaysAndKeepsTheMonthWhenTheSelectionMoves)
{
    test::LanguageGuard english(Language::English);
    FakeClock clock(localTime(2026, 3, 2, 15, 30));
    QList<QDateTime> tapped;
    MiniCalendar calendar(clock, localTime(2026, 1, 20, 9, 15), [&](const QDateTime& day) { tapped << day; });
    EXPECT_EQ(calendar.currentMonth(), QDate(2026, 1, 1));
    EXPECT_EQ(calendar.dayButton(20)->property("kind").toByteArray(), "selected");
    EXPECT_EQ(calendar.dayButton(31)->property("kind").toByteArray(), "other");
    EXPECT_EQ(calendar.dayButton(32), nullptr);

    calendar.previousButton()->click();
    EXPECT_EQ(calendar.currentMonth(), QDate(2025, 12, 1));
    calendar.nextButton()->click();
    calendar.nextButton()->click();
    calendar.nextButton()->click();
    EXPECT_EQ(calendar.currentMonth(), QDate(2026, 3, 1));
    EXPECT_EQ(calendar.dayButton(2)->property("kind").toByteArray(), "today");
    EXPECT_NE(calendar.dayButton(31), nullptr);

    calendar.dayButton(28)->click(); // a future day is as selectable as a past one
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped[0], localTime(2026, 3, 28));
    EXPECT_EQ(calendar.dayButton(28)->property("kind").toByteArray(), "other"); // the owner decides

    calendar.setSelectedDate(localTime(2026, 3, 2, 8, 0));
    EXPECT_EQ(calendar.currentMonth(), QDate(2026, 3, 1));
    EXPECT_EQ(calendar.dayButton(2)->property("kind").toByteArray(), "selected");
    calendar.setSelectedDate(localTime(2026, 5, 4));
    EXPECT_EQ(calendar.currentMonth(), QDate(2026, 3, 1));
    EXPECT_EQ(calendar.dayButton(2)->property("kind").toByteArray(), "today");
    EXPECT_FALSE(calendar.previousButton()->accessibleName().isEmpty());
    EXPECT_FALSE(calendar.dayButton(2)->accessibleName().isEmpty());
}

// PageUp and PageDown page by month wherever the focus is in the calendar; a focused day stays focused on the same
// day of the new month, or on its last day when the month is shorter.
TEST(MiniCalendarWidget, PageUpAndPageDownPageByMonthKeepingTheFocusedDay)
{
    test::LanguageGuard english(Language::English);
    FakeClock clock(localTime(2026, 3, 2, 15, 30));
    MiniCalendar calendar(clock, localTime(2026, 1, 31), {});
    calendar.show();
    const auto press = [](Qt::Key key) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents(); // a new month's days show, the focused one takes the focus
    };
    test::focusInActiveWindow(*calendar.dayButton(31));
    test::FocusRecorder paging;
    press(Qt::Key_PageDown);
    EXPECT_EQ(calendar.currentMonth(), QDate(2026, 2, 1));
    EXPECT_EQ(QApplication::focusWidget(), calendar.dayButton(28));
    EXPECT_EQ(paging.taken, QList<QWidget*>{calendar.dayButton(28)}) << "the keys pass through the month that goes";
    press(Qt::Key_PageUp);
    press(Qt::Key_PageUp);
    EXPECT_EQ(calendar.currentMonth(), QDate(2025, 12, 1));
    EXPECT_EQ(QApplication::focusWidget(), calendar.dayButton(28));

    test::focusInActiveWindow(*calendar.nextButton());
    press(Qt::Key_PageDown);
    EXPECT_EQ(calendar.currentMonth(), QDate(2026, 1, 1));
    EXPECT_EQ(QApplication::focusWidget(), calendar.nextButton());
}

// Return and keypad Enter pick the focused day, as Space and a click do.
TEST(MiniCalendarWidget, EnterPicksTheFocusedDay)
{
    test::LanguageGuard english(Language::English);
    FakeClock clock(localTime(2026, 3, 2, 15, 30));
    QList<QDateTime> picked;
    MiniCalendar calendar(clock, localTime(2026, 3, 1), [&](const QDateTime& day) { picked << day; });
    calendar.show();
    const std::pair<int, Qt::KeyboardModifiers> presses[] = {{Qt::Key_Return, Qt::NoModifier},
                                                             {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& [key, modifiers] : presses) {
        picked.clear();
        test::focusInActiveWindow(*calendar.dayButton(14));
        QTest::keyClick(calendar.dayButton(14), Qt::Key(key), modifiers);
        EXPECT_EQ(picked, QList<QDateTime>{localTime(2026, 3, 14)}) << key;
    }
}

// The arrow keys move the focused day as in Insights' calendar: Left and Right a day, Up and Down a week, and at
// the month's edges into the month before or after instead of onto the chevrons.
TEST(MiniCalendarWidget, ArrowsMoveADayOrAWeekAcrossTheMonthsEdges)
{
    test::LanguageGuard english(Language::English);
    FakeClock clock(localTime(2026, 3, 2, 15, 30));
    MiniCalendar calendar(clock, localTime(2026, 3, 1), {});
    calendar.show();
    test::focusInActiveWindow(*calendar.dayButton(1));
    struct Step {
        Qt::Key key;
        QDate focused;
    };
    const Step steps[] = {
        {Qt::Key_Left, QDate(2026, 2, 28)}, {Qt::Key_Right, QDate(2026, 3, 1)}, {Qt::Key_Down, QDate(2026, 3, 8)},
        {Qt::Key_Up, QDate(2026, 3, 1)},    {Qt::Key_Up, QDate(2026, 2, 22)},   {Qt::Key_Down, QDate(2026, 3, 1)},
        {Qt::Key_Right, QDate(2026, 3, 2)}, {Qt::Key_Down, QDate(2026, 3, 9)},
    };
    for (const Step& step : steps) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), step.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(calendar.currentMonth(), QDate(step.focused.year(), step.focused.month(), 1)) << step.focused.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(QApplication::focusWidget(), calendar.dayButton(step.focused.day())) << step.focused.toString(Qt::ISODate).toStdString();
    }
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right}) {
        QTest::keyClick(QApplication::focusWidget(), key); // to 30 March, then on into April
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(calendar.currentMonth(), QDate(2026, 4, 1));
    EXPECT_EQ(QApplication::focusWidget(), calendar.dayButton(1));
}

// On the accessibility bus the selected day is selected, today says so, and another day is neither; the title
// names the month in the interface's language.
TEST(MiniCalendarWidget, ScreenReadersTellTheSelectedDayAndToday)
{
    for (const Language language : {Language::English, Language::Chinese}) {
        test::LanguageGuard guard(language);
        FakeClock clock(localTime(2026, 12, 2, 15, 30));
        MiniCalendar calendar(clock, localTime(2026, 12, 10), {});
        calendar.show();
        const auto read = [&](int day) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(calendar.dayButton(day));
            return (node->state().selected ? u"selected;"_s : u";"_s) + node->text(QAccessible::Description);
        };
        const QString today = language == Language::Chinese ? u"今天"_s : u"Today"_s;
        EXPECT_EQ(read(10), u"selected;"_s);
        EXPECT_EQ(read(2), u";"_s + today);
        EXPECT_EQ(read(11), u";"_s);
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(calendar.dayButton(11))->state().selectable);
        calendar.setSelectedDate(localTime(2026, 12, 2));
        EXPECT_EQ(read(2), u"selected;"_s + today);
        EXPECT_EQ(read(10), u";"_s);
        EXPECT_EQ(calendar.findChild<QLabel*>(u"miniCalendarTitle"_s)->text(),
                  language == Language::Chinese ? u"十二月 2026"_s : u"December 2026"_s);
    }
}

// In the app's look, the day the keys move shows where it is, the selected day too, in both themes.
TEST(MiniCalendarWidget, TheFocusedDayShowsWhereItIs)
{
    FakeClock clock(localTime(2026, 3, 2, 15, 30));
    MiniCalendar calendar(clock, localTime(2026, 3, 10), {});
    calendar.show();
    const auto look = [](QPushButton* day) {
        QCoreApplication::processEvents();
        return day->grab().toImage();
    };
    for (const bool dark : {false, true}) {
        AppTheme::apply(*qApp, dark);
        for (const int day : {12, 10}) { // a plain day, the selected one
            const int other = day + 1;
            test::focusInActiveWindow(*calendar.dayButton(other));
            const QImage unfocused = look(calendar.dayButton(day));
            test::focusInActiveWindow(*calendar.dayButton(day));
            EXPECT_NE(look(calendar.dayButton(day)), unfocused) << (dark ? "dark " : "light ") << day;
        }
    }
    AppTheme::apply(*qApp, false);
}

} // namespace
} // namespace orvane
