// tests/net/MimeFixture.h
// Decodes messages into a memory store the way the program does, and dumps their part trees and pages.
#pragma once

#include "NetFixture.h"
#include "url/mime/MimeDecoder.h"
#include "url/mime/MimeMemoryPartStore.h"
#include "url/mime/MimeTreeDump.h"
#include "url/registry/UrlRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace tirel::test {

// What one decode gave: the tree dump, the page, and the decoder with its store (kept
// alive, so that the parts' records and data can still be looked at).
struct DecodedMessage {
    std::unique_ptr<MimeMemoryPartStore> store;
    std::unique_ptr<MimeDecoder> decoder;
    Url target;
    std::string dump;
    std::string page;
};

class MimeFixture : public NetFixture {
protected:
    // The message fed in pieces of the given sizes (the whole of it when none are given),
    // numbered from attachment 1, and its page written into a message address.
    DecodedMessage Decode(const std::string& message, const std::vector<size_t>& pieces = {})
    {
        MimeDecoder::SetNextPartNumber(1);
        DecodedMessage out;
        out.store = std::make_unique<MimeMemoryPartStore>();
        out.decoder = std::make_unique<MimeDecoder>(out.store.get(), "attachment", MimeDecoder::k8Bit);
        if (pieces.empty()) {
            out.decoder->ProcessData(message.data(), message.size());
        } else {
            size_t at = 0;
            for (size_t size : pieces) {
                if (at >= message.size())
                    break;
                const size_t n = std::min(size, message.size() - at);
                out.decoder->ProcessData(message.data() + at, n);
                at += n;
            }
        }
        out.decoder->Finish();
        out.target = registry->GetUrl("file:///messages/message.mime");
        out.target.GetRep()->EnsureLoadState();
        out.store->BeginData(out.target);
        MimeDecoder::WriteHtml(out.decoder.get(), out.target, 1, nullptr);
        out.dump = DumpMimeTree(out.decoder.get());
        const std::string* page = out.store->Find(out.target);
        out.page = page ? *page : std::string();
        return out;
    }
};

}  // namespace tirel::test
