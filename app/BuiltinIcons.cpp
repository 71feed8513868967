// app/BuiltinIcons.cpp
// The two icons of the directory and FTP listing pages, put into the URL cache at start-up.
#include "app/BuiltinIcons.h"

#include "url/stores/MemoryCacheStore.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/pages/BuiltinImages.h"

#include <new>

std::unique_ptr<Url> BuiltinIcons::AddBuiltinImage(UrlRegistry& registry, const char* address, const char* mimeType,
                                                   const unsigned char* bytes, size_t count)
{
    auto url = std::make_unique<Url>(registry.GetUrl(address));
    UrlRecord* record = url->GetRep();
    if (!record || url->IsEmpty() || !record->EnsureLoadState())
        return url;
    record->SetMimeType(mimeType);
    // The data is kept in memory only: the icons are never written to the disk cache.
    auto store = std::make_unique<MemoryCacheStore>(record);
    store->AddData(reinterpret_cast<const char*>(bytes), count);
    record->GetLoadState()->SetCurrentStore(std::move(store));
    record->WriteDocumentDataFinished();
    // One use more than anyone gives back, so the cache never drops the icon.
    record->IncUsed(1);
    return url;
}

void BuiltinIcons::Add(UrlRegistry& registry)
{
    const BuiltinImage dir = BuiltinDirIcon();
    const BuiltinImage file = BuiltinFileIcon();
    m_dir = AddBuiltinImage(registry, kDirAddress, dir.mimeType, dir.bytes, dir.count);
    m_file = AddBuiltinImage(registry, kFileAddress, file.mimeType, file.bytes, file.count);
}

void BuiltinIcons::Release()
{
    m_dir.reset();
    m_file.reset();
}
