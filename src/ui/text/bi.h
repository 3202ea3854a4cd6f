#pragma once

#include "ui/text/language.h"

#include <QString>

namespace orvane {

// A visible text in both interface languages, picked where it is shown:
//
//     constexpr Bi kToday{u"Today", u"今天"};
//     label->setText(t(kToday));
//
// Texts built from values are small functions per language instead, since word order differs.
struct Bi {
    const char16_t* en;
    const char16_t* zh;
};

inline QString t(const Bi& text)
{
    return QString::fromUtf16(isZh() ? text.zh : text.en);
}

// The two fixed labels that the data layer produces in English, shown in the active language; any other
// label is shown unchanged.
QString localizeInsightsLabel(const QString& label);

} // namespace orvane
