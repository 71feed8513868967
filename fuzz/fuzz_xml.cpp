// fuzz/fuzz_xml.cpp
// Feeds any bytes to a document's XML loading in random pieces, as an XML, WML or own-kind load does.
#include "core/prefs/Prefs.h"
#include "doc/document/LogicalDocument.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/document/ParseSettings.h"
#include "doc/dumps/TreeDump.h"
#include "fuzz/FuzzInput.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes and the document kind; the rest is the document.
    if (size == 0)
        return 0;
    static Prefs* prefs = [] {
        auto* p = new Prefs("", "", "");
        p->ReadAll();
        return p;
    }();
    static UrlRegistry* registry = new UrlRegistry(prefs);
    static const int kinds[] = {LogicalDocument::kXml, LogicalDocument::kWml, LogicalDocument::kTlf};
    static const Url addresses[] = {registry->GetUrl("http://fuzz.example/doc.xml"),
                                    registry->GetUrl("http://fuzz.example/doc.wml"),
                                    registry->GetUrl("http://fuzz.example/doc.tlf")};
    const int kind = (data[0] >> 6) % 3;
    const Url& address = addresses[kind];
    address.GetRep()->SetContentType(kinds[kind]);
    const char* text = reinterpret_cast<const char*>(data) + 1;
    const size_t length = size - 1;
    fuzz::ChunkSizes chunks(data[0]);
    LogicalDocumentRef document(false);
    document->GetData()->settings = ParseSettings::FromPrefs(prefs);
    size_t at = 0;
    while (at < length) {
        const size_t n = std::min(chunks.Next(), length - at);
        document->LoadData(address, text + at, n, at + n < length, false);
        at += n;
    }
    if (length == 0)
        document->LoadData(address, "", 0, false, false);
    DumpTree(document->GetRoot());
    return 0;
}
