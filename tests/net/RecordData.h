// tests/net/RecordData.h
// The stored data of a loaded record, read whole through a data reader as a document reads it.
#pragma once

#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"

#include <memory>
#include <string>

namespace tirel::test {

// Codings removed, no character conversion; empty for a record without a load state.
inline std::string StoredData(UrlRecord* record)
{
    UrlLoadState* state = record ? record->GetLoadState() : nullptr;
    std::unique_ptr<UrlDataReader> reader(state ? state->CreateDataReader(nullptr, false) : nullptr);
    std::string out;
    for (int rounds = 0; reader && rounds < 100000; ++rounds) {
        bool more = false;
        const size_t fill = reader->ReadData(more);
        out.append(reader->GetBuffer() ? reader->GetBuffer() : "", fill);
        reader->ConsumeData(fill);
        if (!more)
            break;
    }
    return out;
}

}  // namespace tirel::test
