#pragma once

#include <QColor>
#include <QStringView>

#include <optional>

namespace orvane {

// The colours pages use, by what they are for. One table (theme_roles.cpp) gives each role its colour in the
// light and the dark theme; pages never spell a colour themselves.
//
//     painter.setBrush(themeColor(ColorRole::Danger));               // the theme in force
//     label->setPixmap(renderIcon(icon, themeColor(ColorRole::Accent), 18, dpr));
//     setTone(*label, ColorRole::TextSecondary);                      // typography.h: the application sheet
enum class ColorRole : int {
    // The brand colour and what sits on it (also the text and icons on any coloured fill).
    Accent,
    OnAccent,
    AccentWash,     // the accent's faint wash behind a running task
    AccentContainer,   // the accent lightly over a card: a report's badge
    OnAccentContainer, // an icon on that badge
    // States.
    Success,        // done, installed
    SuccessFill,    // a success message's background
    SuccessBright,  // a completed task
    Info,           // a running task, neutral information
    Warning,        // close to a limit
    WarningStrong,  // a warning message's background, the maintenance notice's text
    WarningSoft,    // the maintenance notice's background
    Attention,      // something new (a new sign-in)
    Danger,         // destructive actions, failures shown inline
    DangerBright,   // a limit reached, a destructive button under the mouse
    Badge,          // unread counts
    CloseHover,     // the window's close button under the mouse
    InfoSoft,       // an announcement's background
    InfoStrong,     // an announcement's text
    Error,          // the theme's error colour (failed snack bar, form errors)
    OnError,
    // Surfaces.
    Page,
    Surface,
    SurfaceContainer,
    SurfaceRaised,  // floating cards over a chart
    CardRaised,     // small cards on a page (home's goal cards, read notifications)
    UnreadFill,     // an unread notification's background
    Card,
    FieldFill,      // the tint behind a search field or a drop-down pill
    ChipFill,       // the tint behind an unselected tab chip
    AppBar,
    Tooltip,        // the dark bubble over charts
    InverseSurface, // a transient message's background
    OnInverseSurface,
    InverseAccent,  // the accent on the inverse surface (a transient message's action)
    Scrim,          // behind in-window dialogs and sheets
    Shadow,         // opaque: callers give the opacity
    // Text levels.
    TextPrimary,
    TextStrong,     // card titles over charts
    TextSecondary,  // subtitles and row icons of settings
    TextMuted,      // the theme's muted text (on-surface variant)
    TextDim,        // unselected entries of a side index
    TextFaint,      // chevrons and hints
    // Lines.
    Divider,
    CardBorder,
    ControlBorder,  // the outline of a navigation card
    Outline,
    FocusRing,      // around the control that has the keys: stands out from every surface of the theme
    // Interaction overlays: opaque, callers give the opacity.
    Overlay,        // mid grey that reads on either theme
    CaptionHover,   // the window's caption buttons under the mouse (with its opacity)
    Highlight,      // a block picked out on the timeline
    Ink,            // black on the light theme, white on the dark one: faint tracks, outlines and washes
    // Neutral tones, the same in both themes.
    Neutral100,
    Neutral200,
    Neutral300,
    Neutral400,
    Neutral500,
    Neutral600,
    Neutral700,
    Neutral800,
    Last = Neutral800,
};

// Identity colours (the settings sections' icons), the same in both themes.
enum class Hue { Blue, Purple, DeepPurple, Green, Indigo, Pink, Teal, Red, Amber, Cyan, Orange };

QColor themeColor(ColorRole role, bool dark);
QColor themeColor(ColorRole role); // in the theme the application shows now
bool themeIsDark();                // whether the application's palette is the dark theme's

// "text-secondary" for ColorRole::TextSecondary: the names style sheets use.
std::optional<ColorRole> colorRoleNamed(QStringView name);
QStringView colorRoleName(ColorRole role);

QColor hueColor(Hue hue);
std::optional<Hue> hueNamed(QStringView name); // "hue-purple" for Hue::Purple: the names style sheets use
QColor withOpacity(QColor color, double opacity);

} // namespace orvane
