#pragma once

#include "ui/style/theme_roles.h"

#include <QFont>
#include <QString>
#include <QStringView>

class QWidget;

namespace orvane {

// The few text sizes of the interface, by what the text is; the application style sheet gives each its size and
// weight, so a page names the style and never a size.
//
//     setTextStyle(*title, TextStyle::Heading);
//     setTone(*hint, ColorRole::TextMuted);        // the colour follows every theme switch
enum class TextStyle : int {
    Symbol,        // 48 px: the large symbol over an empty, failed or waiting page
    Figure,        // 28 px bold: a headline figure, the splash's name
    AppBarTitle,   // 22 px bold: the title in a page's top bar
    Display,       // 24 px bold: the heading of a start-up step, a large figure
    Title,         // 20 px bold: a dialog's or a page's title
    Heading,       // 18 px bold: a section's or a sheet's title
    Lead,          // 16 px: a dialog's message
    Strong,        // 14 px bold: a row's or a card's title
    Body,          // 14 px: the application's text
    Label,         // 13 px: dense rows, controls' texts
    Caption,       // 12 px: hints, captions, secondary lines
    CaptionStrong, // 12 px bold: small headings, badges
    Small,         // 11 px: figure captions, fine print
    Micro,         // 10 px: chart ticks, hour marks, counts in badges
    Last = Micro,
};

struct TextStyleMetrics {
    int pixelSize;
    QFont::Weight weight;
};

TextStyleMetrics textStyleMetrics(TextStyle style);
QFont textStyleFont(QFont font, TextStyle style); // the font in that style, for text a widget paints itself
int textLineHeight(const QWidget& widget, TextStyle style); // of the widget's font in that style
QStringView textStyleName(TextStyle style); // "caption": the value of the widget property "textStyle"

// Marks a widget with a text style or a colour role of the application style sheet (the properties "textStyle"
// and "tone"); a widget already shown takes it at once.
void setTextStyle(QWidget& widget, TextStyle style);
void setTone(QWidget& widget, ColorRole role);
// A faint wash of a colour role behind a box (the property "tint"): a notice's or a lock's background.
void setTint(QWidget& widget, ColorRole role);
// A filled button in a colour role other than the accent (the property "fill").
void setFill(QWidget& widget, ColorRole role);
// A text colour that is no role of the theme (a category's, a goal's): the widget's palette, with no style sheet.
void setTextColor(QWidget& widget, const QColor& color);
// Sets any style property the application style sheet keys on ("buttonStyle", …) and polishes the widget again.
void setStyleProperty(QWidget& widget, const char* name, const QString& value);

// The rules of the application style sheet for the text styles, and for the tones, the tints and the fills in
// colour roles. At each theme switch every widget is matched against every one of these rules, so the sheet holds
// them only for the roles in use: the pages' usual ones from the start, any other from when a widget first takes
// it. The count grows each time a role is added; the sheet is then made again (AppTheme::refreshLater).
QString typographyStyleSheet();
QString toneStyleSheet();
int toneRolesAdded();

} // namespace orvane
