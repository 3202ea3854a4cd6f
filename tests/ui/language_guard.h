#pragma once

#include "ui/text/language.h"

namespace orvane::test {

// Sets the active interface language for one test and puts the previous one back.
class LanguageGuard final {
public:
    explicit LanguageGuard(Language language) : m_previous(activeLanguage()) { setActiveLanguage(language); }
    ~LanguageGuard() { setActiveLanguage(m_previous); }
    LanguageGuard(const LanguageGuard&) = delete;
    LanguageGuard& operator=(const LanguageGuard&) = delete;

private:
    Language m_previous;
};

} // namespace orvane::test
