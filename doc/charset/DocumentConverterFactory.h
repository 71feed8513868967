// doc/charset/DocumentConverterFactory.h
// How the character converter of a URL's document is chosen, and the factory the readers use.
#pragma once

#include "url/loading/CharsetConverterFactory.h"

#include <memory>

class DocumentConverter;

// The converter for a URL's document from its content type, the response's charset, the
// META or @charset of its first bytes, and the defaults by MIME type. Types the XML parser
// decodes itself, and every type that is not text, get a converter that passes the bytes.
std::unique_ptr<DocumentConverter> CreateCharsetConverter(const Url& url);

// The same from the parts of a response (contentType: the program's content-type code).
std::unique_ptr<DocumentConverter> CreateCharsetConverter(int contentType, const char* mimeType, const char* charset);

// Installed by app/ and the tools so that data readers convert documents.
class DocumentConverterFactory : public CharsetConverterFactory {
public:
    InputConverter* CreateCharsetConverter(const Url& url, const char* firstData, size_t length) override;
};
