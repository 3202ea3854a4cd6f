#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace orvane {

// The two interface languages. Every visible text exists in both; anything else shows English.
enum class Language { English, Chinese };

// The language of a code such as "zh", "zh_TW", "zh-Hant-HK" or "en-GB": Chinese for every Chinese variant,
// English for anything else.
Language languageOfCode(const QString& code);

// The active language: the stored override when it is not empty (a code that is neither English nor
// Chinese gives English), else the first of the system's preferred languages that is English or Chinese,
// else English.
Language resolveLanguage(const QString& overrideCode, const QStringList& systemLanguages);

// The process-wide active language that texts are picked by; set by the language switcher.
Language activeLanguage();
void setActiveLanguage(Language language);
bool isZh();
// The locale of the active language (Chinese in China, English in the United States), for names of months and
// days in dates and calendars.
QLocale activeLocale();

} // namespace orvane
