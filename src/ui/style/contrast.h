#pragma once

#include <QColor>

namespace orvane {

// The least contrast for text to read (WCAG 2, level AA, normal text).
inline constexpr double kReadableContrast = 4.5;
// The share of a colour in its faint wash behind a chip or a tag that shows the colour's text.
inline constexpr double kTintOpacity = 0.15;

// The contrast of two opaque colours as WCAG 2 defines it: 1 for the same colour, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

// top, with its alpha, laid over the opaque bottom.
QColor composite(const QColor& top, const QColor& bottom);

// The colour nearest to text that reads on the opaque background with at least the contrast asked for: text
// itself when it does, else text mixed towards white or towards black, whichever sets the background off better.
QColor readableOn(const QColor& text, const QColor& background, double minimum = kReadableContrast);

// The faint wash of a colour behind a chip or a tag that shows the colour's text: kTintOpacity of the colour's
// own opacity, so that a colour of the user's data with an alpha of its own washes fainter still.
QColor washOf(const QColor& color);

// The text of a chip washed with a colour (a category's): the colour itself, lighter or darker where it would not
// read on its wash over the theme's page, cards and containers.
//
//     chip->setStyleSheet(u"background: %1; color: %2;"_s.arg(cssRgba(washOf(color)),
//                                                              cssRgba(tintText(color, dark))));
QColor tintText(const QColor& color, bool dark);

} // namespace orvane
