#include "core/pinyin_converter.h"

#include "core/pinyin_table_data.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace orvane {

namespace {

namespace data = pinyin_data;

constexpr int kSyllableBits = 11;

QLatin1StringView syllable(std::uint16_t index)
{
    const auto begin = data::kSyllableOffsets[index];
    return QLatin1StringView(data::kSyllableText + begin, data::kSyllableOffsets[index + 1] - begin);
}

char32_t simplified(char32_t cp)
{
    const auto* begin = data::kSimplified;
    const auto* end = begin + data::kSimplifiedCount;
    const auto* it = std::lower_bound(begin, end, cp, [](const data::SimplifiedPair& pair, char32_t key) {
        return pair.from < key;
    });
    return it != end && it->from == cp ? it->to : cp;
}

std::optional<std::uint16_t> readingOf(char32_t cp)
{
    const auto* begin = data::kCharReadings;
    const auto* end = begin + data::kCharReadingCount;
    const auto* it = std::lower_bound(begin, end, cp,
                                      [](std::uint32_t entry, char32_t key) { return (entry >> kSyllableBits) < key; });
    if (it == end || (*it >> kSyllableBits) != cp)
        return std::nullopt;
    return static_cast<std::uint16_t>(*it & ((1u << kSyllableBits) - 1));
}

std::span<const char32_t> phraseChars(std::size_t index)
{
    return {data::kPhraseChars + data::kPhraseStarts[index], data::kPhraseChars + data::kPhraseStarts[index + 1]};
}

// Index of the longest known phrase at the start of text, if any.
std::optional<std::size_t> longestPhraseAt(std::span<const char32_t> text)
{
    for (std::size_t length = std::min(data::kMaxPhraseLength, text.size()); length >= 2; --length) {
        const auto key = text.first(length);
        std::size_t lo = 0;
        std::size_t hi = data::kPhraseCount;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const auto phrase = phraseChars(mid);
            if (std::lexicographical_compare(phrase.begin(), phrase.end(), key.begin(), key.end()))
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < data::kPhraseCount && std::ranges::equal(phraseChars(lo), key))
            return lo;
    }
    return std::nullopt;
}

bool isChinese(char32_t cp)
{
    return QChar::script(cp) == QChar::Script_Han;
}

} // namespace

QString PinyinConverter::toPinyin(QStringView text)
{
    const QList<uint> original = text.toUcs4();
    std::vector<char32_t> simple;
    simple.reserve(original.size());
    for (const uint cp : original)
        simple.push_back(simplified(cp));

    QString out;
    out.reserve(text.size() * 3);
    const std::span<const char32_t> all(simple);
    for (std::size_t i = 0; i < simple.size();) {
        if (const auto phrase = longestPhraseAt(all.subspan(i))) {
            const auto start = data::kPhraseStarts[*phrase];
            const auto length = data::kPhraseStarts[*phrase + 1] - start;
            for (std::size_t k = 0; k < length; ++k)
                out += syllable(data::kPhraseSyllables[start + k]);
            i += length;
            continue;
        }
        const char32_t cp = original[static_cast<qsizetype>(i)];
        auto reading = readingOf(simple[i]);
        if (!reading)
            reading = readingOf(cp);
        if (reading)
            out += syllable(*reading);
        else if (isChinese(cp))
            out += QLatin1Char(' ');
        else
            out += QString::fromUcs4(&cp, 1);
        ++i;
    }
    return out;
}

} // namespace orvane
