// lang/ecmascript/text/ES_CaseMapping.h
// Case mapping of Latin-1 bytes, the same in every locale: the letter pairs A-Z, and those of 0xC0-0xDE with 0xE0-0xFE.
#pragma once

// Bytes without a partner in Latin-1 (sharp s, y with diaeresis, micro sign,
// the multiplication and division signs) stay as they are.
inline unsigned char ES_ToLowerByte(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

inline unsigned char ES_ToUpperByte(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 0x20);
    return c;
}
