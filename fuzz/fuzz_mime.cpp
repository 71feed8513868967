// fuzz/fuzz_mime.cpp
// Decodes any bytes as a mail message in random pieces into a memory part store, and writes its page.
#include "core/prefs/Prefs.h"
#include "core/viewers/ViewerList.h"
#include "fuzz/FuzzInput.h"
#include "url/mime/MimeDecoder.h"
#include "url/mime/MimeMemoryPartStore.h"
#include "url/mime/MimeTreeDump.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes; the rest is the message.
    if (size == 0)
        return 0;
    static Prefs* prefs = [] {
        auto* p = new Prefs("", "", "");
        p->ReadAll();
        return p;
    }();
    static ViewerList* viewers = [] {
        auto* v = new ViewerList();
        v->AddDefaultViewers();
        return v;
    }();
    static UrlRegistry* registry = new UrlRegistry(prefs, viewers);
    const char* text = reinterpret_cast<const char*>(data) + 1;
    const size_t length = size - 1;
    fuzz::ChunkSizes chunks(data[0]);
    MimeDecoder::SetNextPartNumber(1);
    MimeMemoryPartStore store;
    {
        MimeDecoder decoder(&store, "attachment", MimeDecoder::k8Bit);
        size_t at = 0;
        while (at < length) {
            const size_t n = std::min(chunks.Next() * 16, length - at);
            decoder.ProcessData(text + at, n);
            at += n;
        }
        decoder.Finish();
        Url target = registry->GetUrl("file:///messages/message.mime");
        target.GetRep()->EnsureLoadState();
        store.BeginData(target);
        MimeDecoder::WriteHtml(&decoder, target, 1, nullptr);
        DumpMimeTree(&decoder);
    }
    return 0;
}
