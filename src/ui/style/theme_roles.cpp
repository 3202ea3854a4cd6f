#include "ui/style/theme_roles.h"

#include "ui/style/theme_colors.h"

#include <QGuiApplication>
#include <QPalette>

#include <utility>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

QColor pick(bool dark, QRgb light, QRgb darkValue)
{
    return rgb(dark ? darkValue : light);
}

constexpr std::pair<ColorRole, QStringView> kNames[] = {
    {ColorRole::Accent, u"accent"},
    {ColorRole::OnAccent, u"on-accent"},
    {ColorRole::AccentWash, u"accent-wash"},
    {ColorRole::AccentContainer, u"accent-container"},
    {ColorRole::OnAccentContainer, u"on-accent-container"},
    {ColorRole::Success, u"success"},
    {ColorRole::SuccessFill, u"success-fill"},
    {ColorRole::SuccessBright, u"success-bright"},
    {ColorRole::Info, u"info"},
    {ColorRole::Warning, u"warning"},
    {ColorRole::WarningStrong, u"warning-strong"},
    {ColorRole::WarningSoft, u"warning-soft"},
    {ColorRole::Attention, u"attention"},
    {ColorRole::Danger, u"danger"},
    {ColorRole::DangerBright, u"danger-bright"},
    {ColorRole::Badge, u"badge"},
    {ColorRole::CloseHover, u"close-hover"},
    {ColorRole::InfoSoft, u"info-soft"},
    {ColorRole::InfoStrong, u"info-strong"},
    {ColorRole::Error, u"error"},
    {ColorRole::OnError, u"on-error"},
    {ColorRole::Page, u"page"},
    {ColorRole::Surface, u"surface"},
    {ColorRole::SurfaceContainer, u"surface-container"},
    {ColorRole::SurfaceRaised, u"surface-raised"},
    {ColorRole::CardRaised, u"card-raised"},
    {ColorRole::UnreadFill, u"unread-fill"},
    {ColorRole::Card, u"card"},
    {ColorRole::FieldFill, u"field-fill"},
    {ColorRole::ChipFill, u"chip-fill"},
    {ColorRole::AppBar, u"app-bar"},
    {ColorRole::Tooltip, u"tooltip"},
    {ColorRole::InverseSurface, u"inverse-surface"},
    {ColorRole::OnInverseSurface, u"on-inverse-surface"},
    {ColorRole::InverseAccent, u"inverse-accent"},
    {ColorRole::Scrim, u"scrim"},
    {ColorRole::Shadow, u"shadow"},
    {ColorRole::TextPrimary, u"text-primary"},
    {ColorRole::TextStrong, u"text-strong"},
    {ColorRole::TextSecondary, u"text-secondary"},
    {ColorRole::TextMuted, u"text-muted"},
    {ColorRole::TextDim, u"text-dim"},
    {ColorRole::TextFaint, u"text-faint"},
    {ColorRole::Divider, u"divider"},
    {ColorRole::CardBorder, u"card-border"},
    {ColorRole::ControlBorder, u"control-border"},
    {ColorRole::Outline, u"outline"},
    {ColorRole::FocusRing, u"focus-ring"},
    {ColorRole::Overlay, u"overlay"},
    {ColorRole::CaptionHover, u"caption-hover"},
    {ColorRole::Highlight, u"highlight"},
    {ColorRole::Ink, u"ink"},
    {ColorRole::Neutral100, u"neutral-100"},
    {ColorRole::Neutral200, u"neutral-200"},
    {ColorRole::Neutral300, u"neutral-300"},
    {ColorRole::Neutral400, u"neutral-400"},
    {ColorRole::Neutral500, u"neutral-500"},
    {ColorRole::Neutral600, u"neutral-600"},
    {ColorRole::Neutral700, u"neutral-700"},
    {ColorRole::Neutral800, u"neutral-800"},
};

constexpr std::pair<Hue, QStringView> kHueNames[] = {
    {Hue::Blue, u"hue-blue"},     {Hue::Purple, u"hue-purple"}, {Hue::DeepPurple, u"hue-deep-purple"},
    {Hue::Green, u"hue-green"},   {Hue::Indigo, u"hue-indigo"}, {Hue::Pink, u"hue-pink"},
    {Hue::Teal, u"hue-teal"},     {Hue::Red, u"hue-red"},       {Hue::Amber, u"hue-amber"},
    {Hue::Cyan, u"hue-cyan"},     {Hue::Orange, u"hue-orange"},
};

} // namespace

QColor themeColor(ColorRole role, bool dark)
{
    const ThemeColors& c = ThemeColors::of(dark);
    switch (role) {
    case ColorRole::Accent: return c.primary;
    case ColorRole::OnAccent: return c.onPrimary;
    case ColorRole::AccentWash: return withOpacity(c.primary, dark ? 0.15 : 0.08);
    case ColorRole::AccentContainer: return withOpacity(c.primary, dark ? 0.28 : 0.14);
    case ColorRole::OnAccentContainer: return dark ? c.primary.lighter(160) : c.primary.darker(130);
    case ColorRole::Success: return rgb(0xFF16A34A);
    case ColorRole::SuccessFill: return rgb(0xFF2E7D32);
    case ColorRole::SuccessBright: return rgb(0xFF22C55E);
    case ColorRole::Info: return rgb(0xFF3B82F6);
    case ColorRole::Warning: return rgb(0xFFF59E0B);
    case ColorRole::WarningStrong: return rgb(0xFFE65100);
    case ColorRole::WarningSoft: return rgb(0xFFFFF3E0);
    case ColorRole::Attention: return rgb(0xFFF97316);
    case ColorRole::Danger: return rgb(0xFFDC2626);
    case ColorRole::DangerBright: return rgb(0xFFEF4444);
    case ColorRole::Badge: return rgb(0xFFF44336);
    case ColorRole::CloseHover: return rgb(0xFFE81123);
    case ColorRole::InfoSoft: return rgb(0xFFEFF6FF);
    case ColorRole::InfoStrong: return rgb(0xFF1E40AF);
    case ColorRole::Error: return c.error;
    case ColorRole::OnError: return c.onError;
    case ColorRole::Page: return c.pageBackground;
    case ColorRole::Surface: return c.surface;
    case ColorRole::SurfaceContainer: return c.surfaceContainer;
    case ColorRole::SurfaceRaised: return pick(dark, 0xFFFFFFFF, 0xFF2D2D2D);
    case ColorRole::CardRaised: return pick(dark, 0xFFFFFFFF, 0xFF2A2A2A);
    case ColorRole::UnreadFill: return pick(dark, 0xFFF0F7FF, 0xFF2A3A3A);
    case ColorRole::Card: return c.cardFill;
    case ColorRole::FieldFill: return withOpacity(c.onSurfaceVariant, dark ? 0.16 : 0.07);
    case ColorRole::ChipFill: return withOpacity(c.onSurfaceVariant, dark ? 0.18 : 0.08);
    case ColorRole::AppBar: return c.appBarBackground;
    case ColorRole::Tooltip: return rgb(0xEE212121);
    case ColorRole::InverseSurface: return pick(dark, 0xFF323232, 0xFFE6E6E6);
    case ColorRole::OnInverseSurface: return pick(dark, 0xFFFFFFFF, 0xFF1A1B20);
    case ColorRole::InverseAccent: return dark ? c.primary : c.primary.lighter(150);
    case ColorRole::Scrim: return rgb(0x80000000);
    case ColorRole::Shadow: return rgb(0xFF000000);
    case ColorRole::TextPrimary: return c.onSurface;
    case ColorRole::TextStrong: return pick(dark, 0xDD000000, 0xFFFFFFFF);
    case ColorRole::TextSecondary: return pick(dark, 0xFF6B7280, 0xFF9CA3AF);
    case ColorRole::TextMuted: return c.onSurfaceVariant;
    case ColorRole::TextDim: return rgb(0xFF808080);
    case ColorRole::TextFaint: return rgb(0xFF9CA3AF);
    case ColorRole::Divider: return c.divider;
    case ColorRole::CardBorder: return c.cardBorder;
    case ColorRole::ControlBorder: return pick(dark, 0xFFE5E7EB, 0xFF4B5563);
    case ColorRole::Outline: return c.outline;
    case ColorRole::FocusRing: return dark ? rgb(0xFF60A5FA) : c.primary;
    case ColorRole::Overlay: return rgb(0xFF808080);
    case ColorRole::CaptionHover: return pick(dark, 0x0F000000, 0x1AFFFFFF);
    case ColorRole::Highlight: return rgb(0xFFFFFF00);
    case ColorRole::Ink: return pick(dark, 0xFF000000, 0xFFFFFFFF);
    case ColorRole::Neutral100: return rgb(0xFFF5F5F5);
    case ColorRole::Neutral200: return rgb(0xFFEEEEEE);
    case ColorRole::Neutral300: return rgb(0xFFE0E0E0);
    case ColorRole::Neutral400: return rgb(0xFFBDBDBD);
    case ColorRole::Neutral500: return rgb(0xFF9E9E9E);
    case ColorRole::Neutral600: return rgb(0xFF757575);
    case ColorRole::Neutral700: return rgb(0xFF616161);
    case ColorRole::Neutral800: return rgb(0xFF424242);
    }
    return c.onSurface;
}

QColor themeColor(ColorRole role)
{
    return themeColor(role, themeIsDark());
}

bool themeIsDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

std::optional<ColorRole> colorRoleNamed(QStringView name)
{
    for (const auto& [role, roleName] : kNames) {
        if (roleName == name)
            return role;
    }
    return std::nullopt;
}

QStringView colorRoleName(ColorRole role)
{
    for (const auto& [named, roleName] : kNames) {
        if (named == role)
            return roleName;
    }
    return {};
}

QColor hueColor(Hue hue)
{
    switch (hue) {
    case Hue::Blue: return rgb(0xFF2196F3);
    case Hue::Purple: return rgb(0xFF9C27B0);
    case Hue::DeepPurple: return rgb(0xFF673AB7);
    case Hue::Green: return rgb(0xFF4CAF50);
    case Hue::Indigo: return rgb(0xFF3F51B5);
    case Hue::Pink: return rgb(0xFFE91E63);
    case Hue::Teal: return rgb(0xFF009688);
    case Hue::Red: return rgb(0xFFF44336);
    case Hue::Amber: return rgb(0xFFFFC107);
    case Hue::Cyan: return rgb(0xFF00BCD4);
    case Hue::Orange: return rgb(0xFFFF9800);
    }
    return rgb(0xFF9E9E9E);
}

std::optional<Hue> hueNamed(QStringView name)
{
    for (const auto& [hue, hueName] : kHueNames) {
        if (hueName == name)
            return hue;
    }
    return std::nullopt;
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace orvane
