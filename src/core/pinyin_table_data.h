#pragma once

#include <cstddef>
#include <cstdint>

// The character-to-pinyin table, generated at build time by scripts/gen_pinyin_table.py.
namespace orvane::pinyin_data {

// Toneless syllables ("v" for u-umlaut), concatenated; syllable i is
// kSyllableText[kSyllableOffsets[i] .. kSyllableOffsets[i + 1]).
extern const char kSyllableText[];
extern const std::uint16_t kSyllableOffsets[];
extern const std::size_t kSyllableCount;

// First reading of each character, sorted: code point << 11 | syllable index.
extern const std::uint32_t kCharReadings[];
extern const std::size_t kCharReadingCount;

// Traditional-to-simplified pairs, sorted by from.
struct SimplifiedPair {
    char32_t from;
    char32_t to;
};
extern const SimplifiedPair kSimplified[];
extern const std::size_t kSimplifiedCount;

// Phrases whose reading differs from their characters' first readings, sorted by their code points. Phrase i is
// kPhraseChars[kPhraseStarts[i] .. kPhraseStarts[i + 1]), read as the syllables at the same positions of
// kPhraseSyllables.
extern const char32_t kPhraseChars[];
extern const std::uint16_t kPhraseSyllables[];
extern const std::uint32_t kPhraseStarts[];
extern const std::size_t kPhraseCount;
extern const std::size_t kMaxPhraseLength;

} // namespace orvane::pinyin_data
