// url/mime/MimePartStore.h
// Where a MIME decoder keeps the data of each part and the page it writes, by address.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <functional>

class Url;

// The stored data of part addresses. The decoder makes the addresses and their records
// itself; a store only holds the bytes written to each record. A record without a load
// state takes no data: writes to it are dropped and it has nothing to read.
class MimePartStore {
public:
    virtual ~MimePartStore();

    // A part starts at this address: data an earlier decode left there goes.
    virtual void BeginData(const Url& url) = 0;
    // Appends bytes to the address's data.
    virtual void WriteData(const Url& url, const char* data, size_t length) = 0;
    // The address's data is complete; its record counts as loaded.
    virtual void FinishData(const Url& url) = 0;
    // Hands the address's data to block in pieces of at most blockSize bytes; false when
    // there is none to read.
    virtual bool ReadData(const Url& url, size_t blockSize, const std::function<void(const char*, size_t)>& block) = 0;
    // Forgets the address's data.
    virtual void DropData(const Url& url) = 0;

    // Appends a text (a null text writes nothing).
    void WriteText(const Url& url, const char* text);
    // Formats into the caller's buffer (at most size bytes; a longer result is cut) and
    // appends the result, as UrlLoadState::WriteFormatted does; nothing for an empty format.
    [[gnu::format(printf, 5, 6)]] void WriteFormatted(const Url& url, char* buffer, size_t size, const char* format,
                                                      ...);
    void WriteFormattedV(const Url& url, char* buffer, size_t size, const char* format, va_list args);
};
