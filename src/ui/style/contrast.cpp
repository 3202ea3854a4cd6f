#include "ui/style/contrast.h"

#include "ui/style/theme_roles.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color)
{
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

QColor mixed(const QColor& from, const QColor& to, double share)
{
    const auto channel = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(float(channel(from.redF(), to.redF())), float(channel(from.greenF(), to.greenF())),
                            float(channel(from.blueF(), to.blueF())));
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor composite(const QColor& top, const QColor& bottom)
{
    return mixed(bottom, top, top.alphaF());
}

QColor readableOn(const QColor& text, const QColor& background, double minimum)
{
    const QColor shown = composite(text, background);
    if (contrastRatio(shown, background) >= minimum)
        return shown;
    const QColor white = Qt::white;
    const QColor black = Qt::black;
    const QColor& extreme = contrastRatio(white, background) >= contrastRatio(black, background) ? white : black;
    // Mixing towards the extreme moves the luminance one way only: the least share that reads is found by halving.
    double low = 0.0;
    double high = 1.0;
    for (int step = 0; step < 20; ++step) {
        const double share = (low + high) / 2;
        if (contrastRatio(mixed(shown, extreme, share), background) >= minimum)
            high = share;
        else
            low = share;
    }
    return mixed(shown, extreme, high);
}

QColor washOf(const QColor& color)
{
    return withOpacity(color, color.alphaF() * kTintOpacity);
}

QColor tintText(const QColor& color, bool dark)
{
    const QColor wash = washOf(color);
    QColor text = color;
    for (ColorRole under : {ColorRole::Page, ColorRole::Card, ColorRole::SurfaceContainer, ColorRole::CardRaised})
        text = readableOn(text, composite(wash, themeColor(under, dark)));
    return text;
}

} // namespace orvane
