#pragma once

#include <QString>
#include <QStringView>

namespace orvane {

// Spells Chinese text in toneless pinyin for search: traditional characters are read as their simplified forms,
// a phrase with a reading of its own is read as a whole (longest phrase first), any other Chinese character by its
// first reading, with syllables run together ("v" for u-umlaut). A Chinese character without a known reading
// becomes one blank; every other character is copied unchanged.
class PinyinConverter final {
public:
    PinyinConverter() = delete;

    static QString toPinyin(QStringView text);
};

} // namespace orvane
