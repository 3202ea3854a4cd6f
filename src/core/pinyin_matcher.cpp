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

QStringList PinyinMatcher::searchTexts(const QStringList& fields)
{
    QStringList texts;
    const auto add = [&texts](QString text) {
        if (!texts.contains(text))
            texts.append(std::move(text));
    };
    for (const QString& field : fields) {
        if (field.isEmpty())
            continue;
        const QString text = field.toLower().trimmed();
        add(text);
        // Text without Chinese spells the same (plain ASCII is not even converted); only the trimmed part can
        // hold a trimmed query.
        if (std::ranges::none_of(field, [](QChar c) { return c.unicode() >= 0x80; }))
            continue;
        if (QString pinyin = PinyinConverter::toPinyin(field).toLower(); pinyin.trimmed() != text)
            add(std::move(pinyin));
    }
    return texts;
}

bool PinyinMatcher::matchesTexts(const QStringList& texts, const QString& needle)
{
    return std::ranges::any_of(texts, [&needle](const QString& text) { return text.contains(needle); });
}

} // namespace orvane
