// url/loading/CharsetConverterFactory.h
// The seam through which the document layer makes the character converter of a data reader.
#pragma once

#include <cstddef>

class InputConverter;
class Url;

// Made by the document layer, which knows the character sets. Without an installed factory
// a reader copies its bytes unchanged.
class CharsetConverterFactory {
public:
    virtual ~CharsetConverterFactory();
    // The converter for a URL's document, chosen from its first data; the caller owns it.
    // Null keeps the bytes unchanged.
    virtual InputConverter* CreateCharsetConverter(const Url& url, const char* firstData, size_t length) = 0;

    // Installed by app/'s CreateGlobals (tests install fakes); null uninstalls.
    static void Install(CharsetConverterFactory* factory);
    // The installed factory, or null when none is.
    static CharsetConverterFactory* Installed();
};
