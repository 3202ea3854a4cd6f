#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// Search matching that finds Chinese names by their pinyin: a query matches a name that contains it (trimmed,
// case-insensitive), or whose run-together pinyin contains it ("beijing", "jing" and "bei" find 北京).
class PinyinMatcher final {
public:
    PinyinMatcher() = delete;

    // False for an empty text or query; a query of blanks matches every non-empty text.
    static bool matchesPinyin(const QString& text, const QString& query);
    // True for an empty query, otherwise whether any field matches.
    static bool matchesAnyField(const QStringList& fields, const QString& query);

    // What matchesAnyField compares the query with, made once for a list searched at every keystroke: each
    // non-empty field lower-cased and trimmed, and its pinyin lower-cased where that differs.
    static QStringList searchTexts(const QStringList& fields);
    // matchesAnyField on the fields' search texts, for a query that is not empty, given lower-cased and trimmed.
    static bool matchesTexts(const QStringList& texts, const QString& needle);
};

} // namespace orvane
