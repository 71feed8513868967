// url/mime/MimePartStore.cpp
// Where a MIME decoder keeps the data of each part and the page it writes, by address.
#include "url/mime/MimePartStore.h"

#include "url/loading/UrlLoadState.h"

#include <cstring>

MimePartStore::~MimePartStore() = default;

void MimePartStore::WriteText(const Url& url, const char* text)
{
    if (text && *text)
        WriteData(url, text, std::strlen(text));
}

void MimePartStore::WriteFormattedV(const Url& url, char* buffer, size_t size, const char* format, va_list args)
{
    if (const size_t length = UrlLoadState::FormatInto(buffer, size, format, args))
        WriteData(url, buffer, length);
}

void MimePartStore::WriteFormatted(const Url& url, char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteFormattedV(url, buffer, size, format, args);
    va_end(args);
}
