#include "ui/style/typography.h"

#include "ui/style/app_theme.h"

#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <bitset>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

struct NamedStyle {
    TextStyle style;
    QStringView name;
    TextStyleMetrics metrics;
};

constexpr NamedStyle kStyles[] = {
    {TextStyle::Symbol, u"symbol", {48, QFont::Normal}},
    {TextStyle::Figure, u"figure", {28, QFont::Bold}},
    {TextStyle::AppBarTitle, u"appBarTitle", {22, QFont::Bold}},
    {TextStyle::Display, u"display", {24, QFont::Bold}},
    {TextStyle::Title, u"title", {20, QFont::Bold}},
    {TextStyle::Heading, u"heading", {18, QFont::Bold}},
    {TextStyle::Lead, u"lead", {16, QFont::Normal}},
    {TextStyle::Strong, u"strong", {14, QFont::Bold}},
    {TextStyle::Body, u"body", {14, QFont::Normal}},
    {TextStyle::Label, u"label", {13, QFont::Normal}},
    {TextStyle::Caption, u"caption", {12, QFont::Normal}},
    {TextStyle::CaptionStrong, u"captionStrong", {12, QFont::Bold}},
    {TextStyle::Small, u"small", {11, QFont::Normal}},
    {TextStyle::Micro, u"micro", {10, QFont::Normal}},
};
static_assert(std::size(kStyles) == std::size_t(TextStyle::Last) + 1);

const NamedStyle& entry(TextStyle style)
{
    return kStyles[int(style)];
}

using RoleSet = std::bitset<std::size_t(ColorRole::Last) + 1>;

RoleSet roleSet(std::initializer_list<ColorRole> roles)
{
    RoleSet set;
    for (const ColorRole role : roles)
        set.set(std::size_t(role));
    return set;
}

// The roles the sheet has rules for, of each kind; at first the ones the pages use.
struct SheetRoles {
    RoleSet tone = roleSet({ColorRole::TextPrimary, ColorRole::TextMuted, ColorRole::TextDim, ColorRole::TextFaint,
                            ColorRole::Neutral500, ColorRole::Accent, ColorRole::Attention, ColorRole::Success,
                            ColorRole::Info, ColorRole::Warning, ColorRole::Danger, ColorRole::DangerBright,
                            ColorRole::Error});
    RoleSet tint = roleSet({ColorRole::TextPrimary, ColorRole::TextMuted, ColorRole::Info, ColorRole::Warning,
                            ColorRole::Error});
    RoleSet fill = roleSet({ColorRole::Accent, ColorRole::SuccessBright, ColorRole::Info, ColorRole::Warning,
                            ColorRole::Danger, ColorRole::Error});
    int added = 0;
};

SheetRoles& sheetRoles()
{
    static SheetRoles roles;
    return roles;
}

void take(RoleSet SheetRoles::*kind, ColorRole role)
{
    RoleSet& set = sheetRoles().*kind;
    if (set.test(std::size_t(role)))
        return;
    set.set(std::size_t(role));
    ++sheetRoles().added;
    AppTheme::refreshLater();
}

} // namespace

TextStyleMetrics textStyleMetrics(TextStyle style)
{
    return entry(style).metrics;
}

QFont textStyleFont(QFont font, TextStyle style)
{
    font.setPixelSize(entry(style).metrics.pixelSize);
    font.setWeight(entry(style).metrics.weight);
    return font;
}

int textLineHeight(const QWidget& widget, TextStyle style)
{
    return QFontMetrics(textStyleFont(widget.font(), style)).height();
}

QStringView textStyleName(TextStyle style)
{
    return entry(style).name;
}

void setStyleProperty(QWidget& widget, const char* name, const QString& value)
{
    if (widget.property(name).toString() == value)
        return;
    widget.setProperty(name, value);
    if (widget.testAttribute(Qt::WA_WState_Polished)) {
        widget.style()->unpolish(&widget);
        widget.style()->polish(&widget);
        widget.update();
    }
}

void setTextStyle(QWidget& widget, TextStyle style)
{
    setStyleProperty(widget, "textStyle", textStyleName(style).toString());
}

void setTone(QWidget& widget, ColorRole role)
{
    take(&SheetRoles::tone, role);
    setStyleProperty(widget, "tone", colorRoleName(role).toString());
}

void setTint(QWidget& widget, ColorRole role)
{
    take(&SheetRoles::tint, role);
    widget.setAttribute(Qt::WA_StyledBackground);
    setStyleProperty(widget, "tint", colorRoleName(role).toString());
}

void setFill(QWidget& widget, ColorRole role)
{
    take(&SheetRoles::fill, role);
    setStyleProperty(widget, "fill", colorRoleName(role).toString());
}

void setTextColor(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

QString typographyStyleSheet()
{
    QString qss;
    for (const NamedStyle& s : kStyles)
        qss += u"*[textStyle=\"%1\"] { font-size: %2px; font-weight: %3; }\n"_s.arg(
            s.name, QString::number(s.metrics.pixelSize), QString::number(s.metrics.weight == QFont::Normal ? 400 : 700));
    return qss;
}

QString toneStyleSheet()
{
    const SheetRoles& roles = sheetRoles();
    QString qss;
    for (int i = 0; i <= int(ColorRole::Last); ++i) {
        const QStringView name = colorRoleName(ColorRole(i));
        // As specific as a button style's own colour, and later, so that the tone wins.
        if (roles.tone.test(std::size_t(i)))
            qss += u"*[tone=\"%1\"], QLabel[tone=\"%1\"], QPushButton[tone=\"%1\"], QToolButton[tone=\"%1\"]"
                   " { color: $(%1); }\n"_s.arg(name);
        if (roles.tint.test(std::size_t(i)))
            qss += u"*[tint=\"%1\"] { background-color: $(%1/0.1); border-radius: 8px; }\n"_s.arg(name);
        // A filled button in another colour than the accent; disabled, the colour goes, since a faded tint under
        // white text would still read as a live button.
        if (roles.fill.test(std::size_t(i)))
            qss += u"QPushButton[fill=\"%1\"], QPushButton[fill=\"%1\"]:hover, QToolButton[fill=\"%1\"]"
                   " { background-color: $(%1);"
                   " color: $(on-accent); }\n"
                   "QPushButton[fill=\"%1\"]:disabled { background-color: $(text-primary/0.12);"
                   " color: $(text-primary/0.38); }\n"_s.arg(name);
    }
    return qss;
}

int toneRolesAdded()
{
    return sheetRoles().added;
}

} // namespace orvane
