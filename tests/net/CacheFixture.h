// tests/net/CacheFixture.h
// Test fixture of the disk cache tests: stored http documents, restarts and the bytes of record files.
#pragma once

#include "NetFixture.h"

#include "url/loading/UrlLoadState.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/UrlRecord.h"
#include "url/stores/DocumentCacheFileStore.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tirel::test {

// A clock the test moves and the delays of the trim messages posted.
class FakeTrimTimer : public CacheTrimTimer {
public:
    time_t Now() override { return now; }
    bool CanPost() override { return canPost; }
    void PostTrim(int delayMs) override { posted.push_back(delayMs); }

    time_t now = 1700000000;
    bool canPost = true;
    std::vector<int> posted;
};

class CacheFixture : public NetFixture {
protected:
    void TearDown() override
    {
        held.clear();
        NetFixture::TearDown();
    }

    std::string CacheDir() const { return registry->GetCacheDirectory(); }
    std::string UserDir() const { return prefs->GetUserDirectory(); }
    static bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

    static std::string FileBytes(const std::string& path)
    {
        std::string out;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            char block[4096];
            size_t n;
            while ((n = std::fread(block, 1, sizeof block, f)) > 0)
                out.append(block, n);
            std::fclose(f);
        }
        return out;
    }

    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // A loaded http document in a disk-cache file, visited at the time given.
    UrlRecord* StoreDocument(const char* address, const std::string& body, time_t visited,
                             const char* mime = "text/html")
    {
        held.push_back(registry->GetUrl(address));
        UrlRecord* record = held.back().GetRep();
        record->EnsureLoadState();
        UrlLoadState* state = record->GetLoadState();
        state->SetMimeType(mime);
        HttpInformation* info = state->GetHttpInfo();
        info->status = 200;
        info->statusText = "OK";
        info->contentType = mime;
        info->userAgentId = 2;
        info->userAgentVersion = 1;
        state->SetCurrentStore(std::make_unique<DocumentCacheFileStore>(record));
        CacheStore* store = state->GetCurrentStore();
        store->AddData(body.data(), body.size());
        store->SetFinished();
        store->SwapOut();  // into its cache file, as the memory pass and the index writer do
        record->SetLoadStatus(URL_LOADED);
        state->SetLoadTime(visited);
        record->SetVisitedAt(visited);
        return record;
    }

    // Writes both files as at exit, then a new registry reads them as at start.
    void Restart()
    {
        held.clear();
        registry.reset();
        registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
        registry->ReadCacheIndex();
        registry->ReadVisitedLinks();
    }

    UrlRecord* Find(const char* key)
    {
        UrlRecord* record = registry->GetLoadedTable().FindRecord(key);
        return record ? record : registry->GetUrlTable().FindRecord(key);
    }

    // Record-file bytes: a tag, a 16-bit length and the payload; flags are one byte.
    static std::string Tlv(uint8_t tag, const std::string& payload)
    {
        std::string out(1, static_cast<char>(tag));
        out += static_cast<char>(payload.size() >> 8);
        out += static_cast<char>(payload.size() & 0xFF);
        return out + payload;
    }
    static std::string U32(uint32_t value)
    {
        std::string out;
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((value >> shift) & 0xFF);
        return out;
    }
    static std::string Flag(uint8_t tag) { return std::string(1, static_cast<char>(tag | 0x80)); }
    static std::string Header() { return std::string("\x00\x00\x10\x00\x00\x02\x00\x00\x00\x01\x00\x02", 12); }

    std::vector<Url> held;
};

}  // namespace tirel::test
