#include "ui/text/bi.h"

namespace orvane {

QString localizeInsightsLabel(const QString& label)
{
    static constexpr Bi kUncategorized{u"Uncategorized", u"未分类"};
    static constexpr Bi kUnknown{u"Unknown", u"未知"};
    if (label == QString::fromUtf16(kUncategorized.en))
        return t(kUncategorized);
    if (label == QString::fromUtf16(kUnknown.en))
        return t(kUnknown);
    return label;
}

} // namespace orvane
