// ui/prefs/language/LanguageTable.h
// The languages a user can pick for the Accept-Language header: English names and two-letter codes.
#pragma once

#include <QString>

class LanguageTable {
public:
    static constexpr int kCount = 131;

    struct Entry {
        const char* code;
        const char* name;
    };

    static const Entry& At(int index);
    // The first entry whose code equals the text exactly, or -1.
    static int FindExact(const QString& code);
    // The first entry whose code holds the text, ASCII case ignored (the empty text: entry 0), or -1.
    static int FindContaining(const QString& part);
};
