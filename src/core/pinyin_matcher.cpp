#include "core/pinyin_matcher.h"

#include "core/pinyin_converter.h"

#include <algorithm>

namespace orvane {

bool PinyinMatcher::matchesPinyin(const QString& text, const QString& query)
{
    if (text.isEmpty() || query.isEmpty())
        return false;
    const QString needle = query.toLower().trimmed();
    if (text.toLower().trimmed().contains(needle))
        return true;
    // The pinyin of the first character or phrase is a prefix of the full pinyin, so this one test covers both.
    return PinyinConverter::toPinyin(text).toLower().contains(needle);
}

bool PinyinMatcher::matchesAnyField(const QStringList& fields, const QString& query)
{
    if (query.isEmpty())
        return true;
    return std::ranges::any_of(fields, [&query](const QString& field) { return matchesPinyin(field, query); });
}

} // namespace orvane
