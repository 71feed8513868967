// doc/charset/DocumentConverterFactory.cpp
// How the character converter of a URL's document is chosen, and the factory the readers use.
#include "doc/charset/DocumentConverterFactory.h"

#include "core/viewers/ContentType.h"
#include "doc/charset/DocumentConverter.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"

#include <strings.h>

std::unique_ptr<DocumentConverter> CreateCharsetConverter(int contentType, const char* mimeType, const char* charset)
{
    using Scanner = DocumentConverter::Scanner;
    if (contentType != ContentHtml && contentType != ContentText && contentType != ContentJavaScript &&
        contentType != ContentCss)
        return std::make_unique<DocumentConverter>(Scanner::None, "iso-8859-1");
    // The defaults by MIME type, when neither the response nor the text names a set.
    const char* fallback = "iso-8859-1";
    if (mimeType && strcasecmp(mimeType, "text/xml") == 0)
        fallback = "us-ascii";
    else if (mimeType && strcasecmp(mimeType, "application/xml") == 0)
        fallback = "utf-8";
    if (charset && *charset)
        return std::make_unique<DocumentConverter>(Scanner::None, charset);
    if (mimeType && strcasecmp(mimeType, "text/css") == 0)
        return std::make_unique<DocumentConverter>(Scanner::Css, fallback);
    if (contentType == ContentHtml)
        return std::make_unique<DocumentConverter>(Scanner::Meta, fallback);
    return std::make_unique<DocumentConverter>(Scanner::None, fallback);
}

std::unique_ptr<DocumentConverter> CreateCharsetConverter(const Url& url)
{
    UrlRecord* record = url.GetRep();
    if (!record)
        return CreateCharsetConverter(ContentHtml, nullptr, nullptr);
    return CreateCharsetConverter(record->GetContentType(), record->GetMimeType(), record->GetCharset());
}

InputConverter* DocumentConverterFactory::CreateCharsetConverter(const Url& url, const char*, size_t)
{
    // The first data is not enough to choose from: the converter holds the first bytes itself.
    return ::CreateCharsetConverter(url).release();
}
