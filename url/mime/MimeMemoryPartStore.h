// url/mime/MimeMemoryPartStore.h
// Part data of decoded MIME messages held in memory, for tools and tests.
#pragma once

#include "url/mime/MimePartStore.h"

#include <map>
#include <string>
#include <vector>

class UrlRecord;

// Keeps each address's bytes in memory, keyed by its record; the records must outlive the
// store's use of them (the decoder's Urls hold them). Only records with a load state take
// data, as with the stores of loaded documents.
class MimeMemoryPartStore : public MimePartStore {
public:
    void BeginData(const Url& url) override;
    void WriteData(const Url& url, const char* data, size_t length) override;
    void FinishData(const Url& url) override;
    bool ReadData(const Url& url, size_t blockSize, const std::function<void(const char*, size_t)>& block) override;
    void DropData(const Url& url) override;

    // The bytes kept for the address, null when it has none.
    const std::string* Find(const Url& url) const;
    bool IsFinished(const Url& url) const;
    // Addresses in the order their data was begun or first written.
    const std::vector<UrlRecord*>& Records() const { return m_order; }

private:
    struct Entry {
        std::string data;
        bool finished = false;
    };
    Entry* Take(const Url& url);

    std::map<UrlRecord*, Entry> m_entries;
    std::vector<UrlRecord*> m_order;
};
