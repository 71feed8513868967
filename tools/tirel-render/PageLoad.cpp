// tools/tirel-render/PageLoad.cpp
// The page tirel-render lays out from an address: its body loaded through the registry to its end.
#include "tools/tirel-render/PageLoad.h"

#include "core/messages/MessageHandler.h"
#include "tools/documents/ToolDocumentLoader.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlParts.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"

#include <cstdio>
#include <memory>

bool IsPageAddress(const std::string& text)
{
    return text.find("://") != std::string::npos;
}

bool LoadPageBody(const Url& address, int timeoutSeconds, std::string* body)
{
    if (!LoadToEnd("tirel-render", address, false, timeoutSeconds))
        return false;
    UrlRecord* record = address.GetRep()->GetRep(true);
    UrlLoadState* state = record ? record->GetLoadState() : nullptr;
    MessageHandler handler;
    const std::unique_ptr<UrlDataReader> reader(state ? state->CreateDataReader(&handler, false) : nullptr);
    if (!reader) {
        std::fprintf(stderr, "tirel-render: \"%s\" holds no data\n", address.GetRep()->Name(URL_NAME_MASKED));
        return false;
    }
    // The bytes as they are stored: the layout run converts them as it does a file's.
    for (;;) {
        bool more = false;
        const size_t fill = reader->ReadData(more);
        if (fill && reader->GetBuffer())
            body->append(reader->GetBuffer(), fill);
        reader->ConsumeData(fill);
        if (!more || !fill)
            break;
    }
    return true;
}
