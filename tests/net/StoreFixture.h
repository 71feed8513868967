// tests/net/StoreFixture.h
// Test fixture of the store, reader and decoder tests: a record whose load state records failures.
#pragma once

#include "NetFixture.h"

#include "core/messages/MessageNumbers.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace tirel::test {

// A load state that keeps the ids of the errors its load is failed with.
class RecordingLoadState : public UrlLoadState {
public:
    using UrlLoadState::UrlLoadState;
    void HandleMessage(uint16_t msg, quintptr par1, quintptr par2) override
    {
        (void)par1;
        if (msg == MSG_COMM_ERROR)
            errors.push_back(static_cast<int>(par2));
    }
    std::vector<int> errors;
};

class StoreFixture : public NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        if (HasFatalFailure())
            return;
        url = registry->GetUrl("http://example.test/data");
        record = url.GetRep();
        state = new RecordingLoadState(record);  // owned by the record from now on
    }

    void TearDown() override
    {
        record->DeleteLoadState();
        url = Url();
        NetFixture::TearDown();
    }

    // Deterministic bytes of every value.
    static std::string Pattern(size_t n, unsigned seed = 1)
    {
        std::string s(n, '\0');
        unsigned x = seed * 2654435761u + 1;
        for (char& c : s) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 16);
        }
        return s;
    }

    // Everything the reader delivers until it says no more comes (consumed as it arrives).
    static std::string ReadAll(UrlDataReader& reader, size_t piece = 0)
    {
        std::string out;
        for (int rounds = 0; rounds < 1000000; ++rounds) {
            bool more = false;
            const size_t fill = reader.ReadData(more);
            size_t take = piece && piece < fill ? piece : fill;
            out.append(reader.GetBuffer() ? reader.GetBuffer() : "", take);
            reader.ConsumeData(take);
            if (!more && take == fill)
                break;
        }
        return out;
    }

    static std::string FileText(const std::string& path)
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

    Url url;
    UrlRecord* record = nullptr;
    RecordingLoadState* state = nullptr;
};

}  // namespace tirel::test
