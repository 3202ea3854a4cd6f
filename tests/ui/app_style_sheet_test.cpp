#include "ui/kit/pill.h"
#include "ui/kit/plain_label.h"
#include "ui/pages/settings/apps/screen_widgets.h"
#include "ui/style/app_theme.h"
#include "ui/style/contrast.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

class AppStyleSheet : public ::testing::Test {
protected:
    void SetUp() override { AppTheme::apply(*qApp, false); }
    void TearDown() override { AppTheme::apply(*qApp, false); }
};

// Pieces that used to bake the theme's colours into their own sheets when they were built.
TEST_F(AppStyleSheet, FormerlyBakedPiecesTakeTheNewThemeInPlace)
{
    QWidget window;
    window.resize(320, 240);
    auto* layout = new QVBoxLayout(&window);
    QLabel* muted = plainLabel(u"hint"_s, &window, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
    QToolButton* chip = settings::compactChip(IconName::Sort, u"Sort"_s, false, &window);
    QToolButton* activeChip = settings::compactChip(IconName::Sort, u"Duration"_s, true, &window);
    QToolButton* remove = settings::textButton(IconName::Delete, u"Delete"_s, ColorRole::Danger, &window);
    auto* card = new QFrame(&window);
    card->setProperty("rowLook", u"card"_s);
    card->setFixedHeight(30);
    for (QWidget* w : {static_cast<QWidget*>(muted), static_cast<QWidget*>(chip), static_cast<QWidget*>(activeChip),
                       static_cast<QWidget*>(remove), static_cast<QWidget*>(card)})
        layout->addWidget(w);
    window.show();

    for (const bool dark : {true, false, true}) {
        AppTheme::apply(*qApp, dark);
        QApplication::processEvents();
        const char* theme = dark ? "dark" : "light";
        EXPECT_EQ(muted->palette().color(QPalette::WindowText), themeColor(ColorRole::TextMuted, dark)) << theme;
        EXPECT_EQ(chip->palette().color(QPalette::ButtonText), themeColor(ColorRole::TextPrimary, dark)) << theme;
        EXPECT_EQ(activeChip->palette().color(QPalette::ButtonText), themeColor(ColorRole::Accent, dark)) << theme;
        EXPECT_EQ(remove->palette().color(QPalette::ButtonText), themeColor(ColorRole::Danger, dark)) << theme;
        EXPECT_EQ(card->grab().toImage().pixel(card->width() / 2, card->height() / 2),
                  themeColor(ColorRole::Card, dark).rgb())
            << theme;
    }
}

// The default category's grey and the stock blue are both too faint as text on their own wash in one theme or
// the other, as are the green of a completed task's pill and the light theme's accent on a dark page; the chip,
// the tag and the pills lighten or darken them for the theme shown.
TEST_F(AppStyleSheet, CategoryChipsTagsAndPillsReadOnTheirTintAndFollowAThemeSwitch)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    const QColor grey(0x9CA3AF);
    const QColor blue(0x2563EB);
    const QColor green = themeColor(ColorRole::SuccessBright, false);
    const QColor lightAccent = themeColor(ColorRole::Accent, false);
    QToolButton* chip = settings::categoryChip(u"default"_s, grey, false, &window);
    QLabel* tag = settings::categoryTag(u"Work"_s, blue, 120, &window);
    auto* completed = new Pill(u"COMPLETED"_s, green, &window);
    auto* preset = new Pill(u"Preset"_s, lightAccent, &window); // made in one theme, shown in both
    for (QWidget* w : {static_cast<QWidget*>(chip), static_cast<QWidget*>(tag), static_cast<QWidget*>(completed),
                       static_cast<QWidget*>(preset)})
        layout->addWidget(w);
    window.show();

    for (const bool dark : {true, false, true}) {
        AppTheme::apply(*qApp, dark);
        QApplication::processEvents();
        const char* theme = dark ? "dark" : "light";
        for (const auto& [text, color] : {std::pair{chip->palette().color(QPalette::ButtonText), grey},
                                          std::pair{tag->palette().color(QPalette::WindowText), blue},
                                          std::pair{completed->textColor(), green},
                                          std::pair{preset->textColor(), lightAccent}}) {
            const QColor wash = composite(withOpacity(color, kTintOpacity), themeColor(ColorRole::Page, dark));
            EXPECT_GE(contrastRatio(text, wash), kReadableContrast) << theme << " " << text.name().toStdString();
        }
    }
}

// A theme switch takes it that no widget's fonts, sizes or spacing change, and leaves out what would lay the pages
// out again: the two sheets may differ in their colours only.
TEST(ThemeSheets, DifferInTheirColoursOnly)
{
    static const QRegularExpression colour(u"rgba\\([^)]*\\)"_s);
    const QString light = AppTheme::styleSheet(ThemeColors::of(false));
    const QString dark = AppTheme::styleSheet(ThemeColors::of(true));
    EXPECT_NE(light, dark);
    EXPECT_EQ(QString(light).replace(colour, u"colour"_s), QString(dark).replace(colour, u"colour"_s));
}

// Pieces of every kind the sheet styles, with wrapped text, as a page holds them.
std::unique_ptr<QWidget> styledPieces()
{
    auto window = std::make_unique<QWidget>();
    window->resize(360, 420);
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(plainLabel(u"A long hint that wraps over more than one line of this narrow window, muted."_s,
                                 window.get(), {.style = TextStyle::Caption, .wrap = true, .role = ColorRole::TextMuted}));
    layout->addWidget(plainLabel(u"Heading"_s, window.get(), {.style = TextStyle::Heading}));
    auto* notice = new QFrame(window.get());
    notice->setFixedHeight(24);
    setTint(*notice, ColorRole::Warning);
    layout->addWidget(notice);
    auto* filled = new QPushButton(u"Delete"_s, window.get());
    filled->setProperty("buttonStyle", u"filled"_s);
    setFill(*filled, ColorRole::Danger);
    layout->addWidget(filled);
    auto* outlined = new QPushButton(u"Keep"_s, window.get());
    outlined->setProperty("buttonStyle", u"outlined"_s);
    layout->addWidget(outlined);
    layout->addWidget(settings::textButton(IconName::Delete, u"Remove"_s, ColorRole::Danger, window.get()));
    layout->addWidget(new QLineEdit(u"typed"_s, window.get()));
    layout->addWidget(new QCheckBox(u"Remember"_s, window.get()));
    auto* choice = new QComboBox(window.get());
    choice->addItems({u"One"_s, u"Two"_s});
    layout->addWidget(choice);
    layout->addStretch(1);
    window->show();
    QApplication::processEvents();
    return window;
}

QImage settledGrab(QWidget& window)
{
    QApplication::processEvents();
    return window.grab().toImage();
}

// Switched to a theme and back, the pieces look as when made in that theme: the same colours, fonts and places.
TEST_F(AppStyleSheet, AThemeSwitchLooksAsPiecesMadeInThatTheme)
{
    AppTheme::apply(*qApp, true);
    const QImage madeDark = settledGrab(*styledPieces());
    AppTheme::apply(*qApp, false);
    const std::unique_ptr<QWidget> pieces = styledPieces();
    const QImage madeLight = settledGrab(*pieces);
    ASSERT_NE(madeDark, madeLight);

    AppTheme::apply(*qApp, true);
    EXPECT_EQ(settledGrab(*pieces), madeDark);
    AppTheme::apply(*qApp, false);
    EXPECT_EQ(settledGrab(*pieces), madeLight);
}

// The sheet holds tone and fill rules for the roles the pages use; a widget that takes another role gets it all the
// same, once the sheet has been made again, and keeps it through a theme switch.
TEST_F(AppStyleSheet, AToneOrFillOfAnotherRoleIsAddedToTheSheet)
{
    const QString ink = colorRoleName(ColorRole::Ink).toString();
    ASSERT_FALSE(toneStyleSheet().contains(u"[tone=\"%1\"]"_s.arg(ink)));
    ASSERT_FALSE(toneStyleSheet().contains(u"[fill=\"%1\"]"_s.arg(ink)));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QLabel* label = plainLabel(u"ink"_s, &window);
    layout->addWidget(label);
    auto* button = new QPushButton(u"Ink"_s, &window);
    button->setProperty("buttonStyle", u"filled"_s);
    layout->addWidget(button);
    window.show();
    setTone(*label, ColorRole::Ink);
    setFill(*button, ColorRole::Ink);

    for (const bool dark : {false, true}) {
        AppTheme::apply(*qApp, dark);
        const QColor ink = themeColor(ColorRole::Ink, dark);
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->palette().color(QPalette::WindowText) == ink; }))
            << (dark ? "dark" : "light");
        EXPECT_EQ(button->palette().color(QPalette::Button), ink) << (dark ? "dark" : "light");
    }
}

struct StyleCase {
    TextStyle style;
    int pixelSize;
    int weight;
};

class TextStyles : public AppStyleSheet, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(TextStyles, GiveTheirSizeAndWeightAlsoWhenSetOnAShownWidget)
{
    const StyleCase& c = GetParam();
    QLabel before(u"text"_s);
    setTextStyle(before, c.style);
    before.show();
    QLabel after(u"text"_s);
    after.show();
    setTextStyle(after, c.style); // polished already: it must be polished again
    for (QLabel* label : {&before, &after}) {
        EXPECT_EQ(label->font().pixelSize(), c.pixelSize) << textStyleName(c.style).toString().toStdString();
        EXPECT_EQ(label->font().weight(), c.weight) << textStyleName(c.style).toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextStyles,
                         ::testing::Values(StyleCase{TextStyle::Title, 20, QFont::Bold},
                                           StyleCase{TextStyle::Body, 14, QFont::Normal},
                                           StyleCase{TextStyle::CaptionStrong, 12, QFont::Bold},
                                           StyleCase{TextStyle::Small, 11, QFont::Normal}));

TEST_F(AppStyleSheet, AToneSetLaterReplacesTheEarlierOne)
{
    QLabel label(u"status"_s);
    setTone(label, ColorRole::TextMuted);
    label.show();
    setTone(label, ColorRole::Danger);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), themeColor(ColorRole::Danger, false));
}

// A button of one kind, as the pages make it: its class, its style property and what it sits in.
struct ButtonKind {
    const char* name;
    bool toolButton;
    const char* property;
    const char* value;
    const char* frameName = "";     // an enclosing frame's object name
    const char* frameProperty = ""; // an enclosing frame's property set to "true"
};

class DisabledButtons : public AppStyleSheet, public ::testing::WithParamInterface<ButtonKind> {};

bool nearColor(QRgb pixel, const QColor& color)
{
    return std::abs(qRed(pixel) - color.red()) + std::abs(qGreen(pixel) - color.green()) +
               std::abs(qBlue(pixel) - color.blue()) <= 24;
}

// A disabled button looks disabled whatever its kind: it differs from the same button enabled, and keeps none of
// the accent or danger colours that invite a press.
TEST_P(DisabledButtons, FadeTheirFillOutlineAndText)
{
    const ButtonKind& kind = GetParam();
    QWidget window;
    auto* frame = new QFrame(&window);
    frame->setObjectName(QString::fromLatin1(kind.frameName));
    if (*kind.frameProperty)
        frame->setProperty(kind.frameProperty, true);
    (new QVBoxLayout(&window))->addWidget(frame);
    QAbstractButton* button = kind.toolButton ? static_cast<QAbstractButton*>(new QToolButton(frame))
                                              : static_cast<QAbstractButton*>(new QPushButton(frame));
    button->setText(u"Start Import"_s);
    button->setProperty(kind.property, QString::fromLatin1(kind.value));
    (new QVBoxLayout(frame))->addWidget(button);
    window.show();

    for (const bool dark : {false, true}) {
        AppTheme::apply(*qApp, dark);
        button->setEnabled(true);
        QApplication::processEvents();
        const QImage enabled = button->grab().toImage();
        button->setEnabled(false);
        QApplication::processEvents();
        const QImage disabled = button->grab().toImage();
        const char* theme = dark ? "dark" : "light";
        EXPECT_NE(enabled, disabled) << theme;
        int inviting = 0;
        for (int y = 0; y < disabled.height(); ++y) {
            for (int x = 0; x < disabled.width(); ++x) {
                const QRgb pixel = disabled.pixel(x, y);
                inviting += nearColor(pixel, themeColor(ColorRole::Accent, dark)) ||
                            nearColor(pixel, themeColor(ColorRole::Danger, dark));
            }
        }
        EXPECT_EQ(inviting, 0) << theme;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DisabledButtons,
    ::testing::Values(ButtonKind{"filled", false, "buttonStyle", "filled"},
                      ButtonKind{"filledOnAnEntryPage", false, "buttonStyle", "filled", "", "entryPage"},
                      ButtonKind{"outlinedOnAnEntryPage", false, "buttonStyle", "outlined", "", "entryPage"},
                      ButtonKind{"outlinedInASectionCard", false, "buttonStyle", "outlined", "sectionCard"},
                      ButtonKind{"text", false, "buttonStyle", "text"},
                      ButtonKind{"link", false, "buttonStyle", "link"},
                      ButtonKind{"destructive", false, "buttonStyle", "destructive"},
                      ButtonKind{"pillFilled", false, "buttonStyle", "pillFilled"},
                      ButtonKind{"pillOutlined", false, "buttonStyle", "pillOutlined"},
                      ButtonKind{"retryOutlined", false, "buttonStyle", "retryOutlined"},
                      ButtonKind{"reportOutlined", false, "buttonStyle", "reportOutlined"},
                      ButtonKind{"compactOutlined", false, "buttonStyle", "compactOutlined"},
                      ButtonKind{"newCategory", false, "buttonStyle", "newCategory"},
                      ButtonKind{"newCategoryOutlined", false, "buttonStyle", "newCategoryOutlined"},
                      ButtonKind{"addFilled", true, "buttonStyle", "addFilled"},
                      ButtonKind{"addText", true, "buttonStyle", "addText"},
                      ButtonKind{"fab", true, "buttonStyle", "fab"},
                      ButtonKind{"compactChip", true, "chipStyle", "compact"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SheetCall {
    QString path; // under src/ui
    QString call; // "setStyleSheet(…);"
    QString sheet;
};

// Every call that gives a widget its own style sheet in src/ui outside the style folder.
std::vector<SheetCall> widgetSheetCalls()
{
    // To the end of the statement: the sheet's own semicolons stay inside.
    static const QRegularExpression call(u"setStyleSheet\\((.*?)\\);[ \\t]*(//[^\\n]*)?\\n"_s,
                                         QRegularExpression::DotMatchesEverythingOption);
    const QString root = QStringLiteral(ORVANE_UI_SOURCE_DIR);
    std::vector<SheetCall> calls;
    int filesRead = 0;
    for (QDirIterator it(root, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (path.startsWith(root + u"/style/"_s))
            continue;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++filesRead;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto match = call.globalMatch(source); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            calls.push_back({path.mid(root.size()), m.captured(0), m.captured(1)});
        }
    }
    EXPECT_GT(filesRead, 0) << "no sources under " << root.toStdString();
    return calls;
}

// A colour spelled in a widget's own sheet never follows the theme: every colour of a page comes from the theme's
// roles (the application style sheet, setTone, or a painter), or from the user's data.
TEST(StyleSources, NoWidgetOutsideTheStyleFolderSpellsAColourInItsOwnSheet)
{
    static const QRegularExpression literal(
        u"#[0-9a-fA-F]{3,8}\\b|\\brgba?\\s*\\(|\\b(white|black|red|green|blue|gray|grey|yellow|orange)\\b|"
        "0x[0-9a-fA-F]{6,8}|Qt::(white|black|red|green|blue|gray)"_s);
    for (const SheetCall& c : widgetSheetCalls())
        EXPECT_FALSE(literal.match(c.sheet).hasMatch()) << c.path.toStdString() << ": " << c.call.toStdString();
}

// Text sizes come from the typography scale, and a theme colour read into a widget's own sheet keeps the theme it
// was read in: neither belongs in a widget's sheet.
TEST(StyleSources, NoWidgetSheetOutsideTheStyleFolderSetsATextSizeOrReadsTheTheme)
{
    static const QRegularExpression refused(
        u"font-size|font:|themeColor\\(|AppStyle::|ThemeColors|cardDecoration|palette\\("_s);
    for (const SheetCall& c : widgetSheetCalls())
        EXPECT_FALSE(refused.match(c.sheet).hasMatch()) << c.path.toStdString() << ": " << c.call.toStdString();
}

} // namespace
} // namespace orvane
