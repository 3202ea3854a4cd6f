#include "cloud/backend_task_runner.h"
#include "ui/language_guard.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/date_time_picker.h"
#include "ui/kit/divider.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/search_field.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/toggle_switch.h"
#include "ui/style/app_theme.h"
#include "ui/style/theme_colors.h"

#include <QApplication>
#include <QTextDocument>
#include <QVBoxLayout>

#include <QCalendarWidget>
#include <QToolButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QStyleOptionButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

TEST(ThemeDividerTest, TakesTheDividerColourOfEachThemeAppliedAfterItWasMade)
{
    AppTheme::apply(*qApp, false);
    QWidget box;
    box.resize(200, 40);
    auto* layout = new QVBoxLayout(&box);
    QWidget* line = themeDivider(&box);
    QWidget* indented = themeDivider(&box, 16);
    layout->addWidget(line);
    layout->addWidget(indented);
    box.show();
    for (const bool dark : {true, false}) {
        AppTheme::apply(*qApp, dark);
        QApplication::processEvents();
        const QRgb divider = ThemeColors::of(dark).divider.rgb();
        EXPECT_EQ(line->height(), 1);
        EXPECT_EQ(line->grab().toImage().pixel(4, 0), divider) << (dark ? "dark" : "light");
        const QImage indentedImage = indented->grab().toImage();
        EXPECT_EQ(indentedImage.pixel(40, 0), divider);
        EXPECT_NE(indentedImage.pixel(4, 0), divider) << "the indent stays clear";
    }
}

// An icon in the palette's text colour and one in a role both take each theme switched to, as an icon button made
// in that theme shows them.
TEST(IconButtonTest, EachThemeSwitchRecoloursTheIconsAsMadeInThatTheme)
{
    // A shown box with an icon in the palette's text colour and one in a role.
    struct Icons {
        QWidget box;
        IconButton* plain = new IconButton(IconName::Add, 20, u"Add"_s, &box);
        IconButton* muted = compactIconButton(IconName::Delete, ColorRole::TextMuted, 18, u"Delete"_s, &box);
        Icons()
        {
            auto* layout = new QVBoxLayout(&box);
            layout->addWidget(plain);
            layout->addWidget(muted);
            box.show();
            QApplication::processEvents();
        }
    };
    const auto image = [](const QToolButton* button) { return button->icon().pixmap(button->iconSize()).toImage(); };
    AppTheme::apply(*qApp, false);
    Icons kept;
    const QImage lightPlain = image(kept.plain);
    const QImage lightMuted = image(kept.muted);
    for (const bool dark : {true, false}) {
        AppTheme::apply(*qApp, dark);
        QApplication::processEvents();
        Icons fresh;
        EXPECT_EQ(image(kept.plain), image(fresh.plain)) << (dark ? "dark" : "light");
        EXPECT_EQ(image(kept.muted), image(fresh.muted)) << (dark ? "dark" : "light");
        EXPECT_EQ(image(kept.plain) == lightPlain, !dark);
        EXPECT_EQ(image(kept.muted) == lightMuted, !dark);
    }
}

TEST(ToggleSwitchTest, TheOffTrackStandsOutFromTheSurfaceInBothThemes)
{
    for (const bool dark : {false, true}) {
        AppTheme::apply(*qApp, dark);
        QWidget surface;
        surface.setAutoFillBackground(true);
        surface.resize(60, 30);
        auto* toggle = new ToggleSwitch(&surface);
        toggle->setGeometry(4, 4, 44, 24);
        surface.show();
        QApplication::processEvents();
        const QImage image = surface.grab().toImage();
        const int background = QColor(image.pixel(1, 1)).lightness();
        const int track = QColor(image.pixel(4 + 40, 4 + 12)).lightness(); // right of the thumb
        EXPECT_GT(std::abs(track - background), 40) << (dark ? "dark" : "light");
    }
    AppTheme::apply(*qApp, false);
}

TEST(CheckBoxTest, TheBoxStandsOutFromTheSurfaceAndATickShowsInBothThemes)
{
    for (const bool dark : {false, true}) {
        AppTheme::apply(*qApp, dark);
        QWidget surface;
        surface.setAutoFillBackground(true);
        surface.setBackgroundRole(QPalette::Base);
        surface.resize(120, 40);
        auto* box = new QCheckBox(u"Chrome"_s, &surface);
        box->move(8, 8);
        surface.show();
        QApplication::processEvents();
        const auto indicator = [box] {
            QStyleOptionButton option;
            option.initFrom(box);
            return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        };
        const QRect square = indicator();
        const int background = QColor(surface.palette().color(QPalette::Base)).lightness();
        const QImage unticked = box->grab().toImage();
        int strongest = 0;
        for (int x = square.left(); x <= square.right(); ++x)
            strongest = std::max(strongest, std::abs(QColor(unticked.pixel(x, square.center().y())).lightness() - background));
        EXPECT_GT(strongest, 60) << (dark ? "dark" : "light") << ": the unticked box's outline";

        box->setChecked(true);
        const QImage ticked = box->grab().toImage();
        const QColor accent = ThemeColors::of(dark).primary;
        int fill = 0;
        int tick = 0;
        for (int y = square.top(); y <= square.bottom(); ++y) {
            for (int x = square.left(); x <= square.right(); ++x) {
                const QColor pixel(ticked.pixel(x, y));
                fill += pixel == accent;
                tick += pixel.lightness() > 230;
            }
        }
        EXPECT_GT(fill, 20) << (dark ? "dark" : "light") << ": the ticked box is filled with the accent";
        EXPECT_GT(tick, 4) << (dark ? "dark" : "light") << ": with a light tick on it";
    }
    AppTheme::apply(*qApp, false);
}

TEST(ElidedLabelTest, AHugeTextIsShownAndHoveredFromABoundedPrefix)
{
    ElidedLabel label;
    label.setWholeTextTooltip(true);
    label.resize(300, 24);
    label.setText(QString(5'000'000, u'x') + u"<b>"_s);
    EXPECT_LE(label.text().size(), 1001);
    EXPECT_LE(label.toolTip().size(), 1008);
    EXPECT_TRUE(label.shownText().endsWith(u'…'));
    EXPECT_GT(label.sizeHint().width(), 0); // answers at once: nothing lays out five million characters

    label.setText(u"Short <title>"_s);
    EXPECT_EQ(label.text(), u"Short <title>"_s);
    EXPECT_EQ(label.toolTip(), u"<p>Short &lt;title&gt;</p>"_s); // rich text, which wraps
    EXPECT_TRUE(Qt::mightBeRichText(label.toolTip()));
}

TEST(SearchFieldTest, TheClearButtonShowsWhileThereIsTextAndEmptiesTheField)
{
    QWidget window;
    QLineEdit* field = searchField(u"Search apps..."_s, &window);
    window.show();
    auto* clear = field->findChild<QAction*>(u"clearSearch"_s);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->text(), u"Clear"_s);
    EXPECT_FALSE(clear->isVisible());
    QSignalSpy changed(field, &QLineEdit::textChanged);
    field->setText(u"wang"_s);
    EXPECT_TRUE(clear->isVisible());
    clear->trigger();
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(changed.count(), 2); // what the field shows follows both
    EXPECT_FALSE(clear->isVisible());
}

TEST(SegmentedButtonTest, ReportsOnlyTheUsersChoice)
{
    SegmentedButton scope({u"Day"_s, u"Week"_s, u"Month"_s});
    QSignalSpy changed(&scope, &SegmentedButton::currentChanged);
    EXPECT_EQ(scope.currentIndex(), 0);
    scope.setCurrentIndex(2);
    EXPECT_EQ(scope.currentIndex(), 2);
    EXPECT_EQ(changed.count(), 0);
    QTest::mouseClick(scope.segment(1), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toInt(), 1);
    EXPECT_FALSE(scope.segment(2)->isChecked());
    EXPECT_EQ(scope.segment(1)->accessibleName(), u"Week"_s);
}

class StandardPicker : public ::testing::Test {
protected:
    StandardPicker()
    {
        window.resize(800, 600);
        window.show();
    }
    // Runs `act` on the picker's content once it is open.
    void whenOpen(std::function<void(QWidget* overlay)> act)
    {
        QTimer::singleShot(0, &window, [this, act] { act(window.findChild<QWidget*>(u"overlay"_s)); });
    }
    static void click(QWidget* overlay, const char* name)
    {
        QTest::mouseClick(overlay->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    QWidget window;
};

TEST_F(StandardPicker, DateIsTheChosenDayOrNothingWhenCancelled)
{
    whenOpen([](QWidget* overlay) {
        overlay->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2026, 3, 9));
        click(overlay, "pickerOk");
    });
    EXPECT_EQ(test::runTask(DateTimePicker::standard().pickDate(&window, QDate(2026, 3, 1), {}, {})),
              QDate(2026, 3, 9));

    whenOpen([](QWidget* overlay) { click(overlay, "pickerCancel"); });
    EXPECT_EQ(test::runTask(DateTimePicker::standard().pickDate(&window, QDate(2026, 3, 1), {}, {})), std::nullopt);
}

TEST_F(StandardPicker, RangeTakesTwoClicksAndRestartsOnAnEarlierDay)
{
    whenOpen([](QWidget* overlay) {
        auto* calendar = overlay->findChild<QCalendarWidget*>();
        emit calendar->clicked(QDate(2026, 3, 10));
        emit calendar->clicked(QDate(2026, 3, 4)); // before the start: a new start
        emit calendar->clicked(QDate(2026, 3, 12));
        EXPECT_EQ(overlay->findChild<QPushButton*>(u"pickerOk"_s)->text(), u"Confirm"_s);
        click(overlay, "pickerOk");
    });
    const auto range = test::runTask(
        DateTimePicker::standard().pickDateRange(&window, {QDate(2026, 3, 1), QDate(2026, 3, 2)}, {}, {}));
    EXPECT_EQ(range, (DateRange{QDate(2026, 3, 4), QDate(2026, 3, 12)}));
}

// The date pickers name months and week days in the interface's language.
TEST_F(StandardPicker, CalendarsNameMonthsAndDaysInTheInterfacesLanguage)
{
    struct Case {
        Language language;
        const char16_t* month;
        const char16_t* sunday;
        const char16_t* previousMonth;
    };
    for (const Case& c : {Case{Language::Chinese, u"十二月", u"周日", u"上个月"},
                          Case{Language::English, u"December", u"Sun", u"Previous month"}}) {
        test::LanguageGuard language(c.language);
        for (const bool range : {false, true}) {
            QString month;
            QString sunday;
            QStringList arrows; // what a screen reader calls the month arrows
            whenOpen([&](QWidget* overlay) {
                const auto* calendar = overlay->findChild<QCalendarWidget*>();
                for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"})
                    arrows << calendar->findChild<QToolButton*>(QString::fromLatin1(name))->accessibleName();
                month = calendar->locale().standaloneMonthName(12);
                auto* days = calendar->findChild<QAbstractItemView*>();
                sunday = days->model()->index(0, 0).data().toString(); // the header row
                click(overlay, "pickerCancel");
            });
            if (range)
                test::runTask(DateTimePicker::standard().pickDateRange(&window, {QDate(2026, 12, 1), QDate(2026, 12, 2)}, {}, {}));
            else
                test::runTask(DateTimePicker::standard().pickDate(&window, QDate(2026, 12, 1), {}, {}));
            EXPECT_EQ(month, QString::fromUtf16(c.month)) << range;
            EXPECT_EQ(sunday, QString::fromUtf16(c.sunday)) << range;
            ASSERT_EQ(arrows.size(), 2);
            EXPECT_EQ(arrows.first(), QString::fromUtf16(c.previousMonth)) << range;
            EXPECT_FALSE(arrows.last().isEmpty()) << range;
        }
    }
}

TEST(BusyButtonTest, ShowsItsBusyLabelBesideTheSpinnerOrTheSpinnerAlone)
{
    BusyButton button;
    button.resize(240, 40);
    button.setLabel(u"Export"_s);
    QPixmap arrow(18, 18);
    arrow.fill(Qt::red);
    button.setIcon(QIcon(arrow));
    auto* spinner = button.findChild<BusySpinner*>();
    ASSERT_NE(spinner, nullptr);

    button.setBusy(true);
    button.setBusy(true); // said again by a page that renders its state
    EXPECT_TRUE(button.icon().isNull()) << "the spinner takes the icon's place, not a place over it";
    EXPECT_EQ(button.text(), QString());
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(spinner->x() + spinner->width() / 2, button.width() / 2);

    button.setBusyLabel(u"Exporting..."_s);
    EXPECT_EQ(button.text(), u"Exporting..."_s);
    const int textStart = (button.width() - button.fontMetrics().horizontalAdvance(button.text())) / 2;
    EXPECT_LE(spinner->geometry().right(), textStart) << "the spinner sits before the label";

    button.setBusy(false);
    button.setBusy(false);
    EXPECT_EQ(button.text(), u"Export"_s);
    EXPECT_FALSE(button.icon().isNull()) << "the icon is back";
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(spinner->isVisibleTo(&button));
}

TEST_F(StandardPicker, TimeIsTheEditedTime)
{
    whenOpen([](QWidget* overlay) {
        overlay->findChild<QTimeEdit*>()->setTime(QTime(18, 45));
        click(overlay, "pickerOk");
    });
    EXPECT_EQ(test::runTask(DateTimePicker::standard().pickTime(&window, QTime(9, 0))), QTime(18, 45));
}

} // namespace
} // namespace orvane
