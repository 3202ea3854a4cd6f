#include "ui/kit/busy_button.h"
#include "ui/kit/busy_spinner.h"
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

#include <QToolButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QStyleOptionButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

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

} // namespace
} // namespace orvane
