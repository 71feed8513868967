// url/mime/MimePartStore.cpp
// Where a MIME decoder keeps the data of each part and the page it writes, by address.
#include "url/mime/MimePartStore.h"

#include <cstring>

MimePartStore::~MimePartStore() = default;

void MimePartStore::WriteText(const Url& url, const char* text)
{
    if (text && *text)
        WriteData(url, text, std::strlen(text));
}
