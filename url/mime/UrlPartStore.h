// url/mime/UrlPartStore.h
// The part data of decoded mail messages kept in the load states of their addresses.
#pragma once

#include "url/mime/MimePartStore.h"

// Each address's data is a memory store of its record's load state, read back through a
// data reader, as loaded documents are. Holds no state of its own: one instance serves
// every decoder.
class UrlPartStore : public MimePartStore {
public:
    static UrlPartStore& Shared();

    void BeginData(const Url& url) override;
    void WriteData(const Url& url, const char* data, size_t length) override;
    void FinishData(const Url& url) override;
    bool ReadData(const Url& url, size_t blockSize, const std::function<void(const char*, size_t)>& block) override;
    void DropData(const Url& url) override;
};
