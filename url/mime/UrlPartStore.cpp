// url/mime/UrlPartStore.cpp
// The part data of decoded mail messages kept in the load states of their addresses.
#include "url/mime/UrlPartStore.h"

#include "url/stores/CacheStore.h"
#include "url/stores/MemoryCacheStore.h"
#include "url/registry/Url.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"

#include <algorithm>
#include <memory>

namespace {

// Keeps part bytes in the load state of each address's record. StateOf finds that state or gives
// null, and every operation does nothing, or reports no data, when it is null. BeginData puts a
// fresh memory store in place; writing and finishing call it themselves when no store is current,
// so a caller may skip it. Reading goes through a temporary data reader attached to the state.
UrlLoadState* StateOf(const Url& url)
{
    UrlRecord* record = url.GetRep();
    return record && !UrlRecord::IsEmptyRecord(record) ? record->GetLoadState() : nullptr;
}

}  // namespace

UrlPartStore& UrlPartStore::Shared()
{
    // Built on the first call; the language guarantees a single construction even when threads
    // race to it.
    static UrlPartStore store;
    return store;
}

void UrlPartStore::BeginData(const Url& url)
{
    if (UrlLoadState* state = StateOf(url)) {
        state->SetCurrentStore(std::make_unique<MemoryCacheStore>(url.GetRep()));
        state->SetCurrentStore(nullptr);
        // Must come last: WriteData fetches the current store right after this method and appends
        // to it.
        state->RestorePreviousStore();  // the new store is current, the old data gone
    }
}

void UrlPartStore::WriteData(const Url& url, const char* data, size_t length)
{
    UrlLoadState* state = StateOf(url);
    // An empty write returns before a store would be made.
    if (!state || !length)
        return;
    if (!state->GetCurrentStore())
        BeginData(url);
    if (CacheStore* store = state->GetCurrentStore())
        store->AddData(data, length);
}

void UrlPartStore::FinishData(const Url& url)
{
    if (UrlLoadState* state = StateOf(url)) {
        // A part that never got bytes still receives an empty store, so reading it succeeds with
        // no pieces instead of reporting no data.
        if (!state->GetCurrentStore())
            BeginData(url);
        state->WriteDocumentDataFinished();
    }
}

bool UrlPartStore::ReadData(const Url& url, size_t blockSize, const std::function<void(const char*, size_t)>& block)
{
    UrlLoadState* state = StateOf(url);
    if (!state || !state->GetCurrentStore() || blockSize == 0)
        return false;
    UrlDataReader reader(url.GetRep(), nullptr, false);
    state->AttachReader(&reader);
    for (;;) {
        bool more = false;
        const size_t fill = reader.ReadData(more);
        for (size_t at = 0; at < fill; at += blockSize)
            block(reader.GetBuffer() + at, std::min(blockSize, fill - at));
        // Comes after the block calls, since their pointers lead into the reader's buffer.
        reader.ConsumeData(fill);
        // An empty fill ends the loop even if more is set, so it cannot spin.
        if (!fill || !more)
            break;
    }
    return true;
}

void UrlPartStore::DropData(const Url& url)
{
    if (UrlLoadState* state = StateOf(url)) {
        state->SetCurrentStore(nullptr);
        state->SetCurrentStore(nullptr);
    }
}
