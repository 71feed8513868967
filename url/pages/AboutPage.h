// url/pages/AboutPage.h
// The information page: version, operating system, where the program keeps its files, fonts.
#pragma once

#include <memory>

class Prefs;

// Holds the page's text, built on the first GetText and kept: a second call answers the same
// text even when the preferences changed meanwhile. Every value from the system, the
// preferences and the font list is escaped for HTML.
class AboutPage {
public:
    explicit AboutPage(const Prefs* prefs);

    // The page as a NUL-terminated Latin-1 text.
    const char* GetText();
    size_t GetLength() const { return m_length; }

private:
    void Build();

    const Prefs* m_prefs;
    std::unique_ptr<char[]> m_text;
    size_t m_length = 0;
};
